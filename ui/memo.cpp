/*
 * Keeps the memo's list of lines and notifies after a change; clearing an empty memo changes
 * nothing and so stays silent.
 */
#include "ui/memo.h"

#include "runtime/text_file.h"

namespace ui {

void Memo::clear()
{
    if (lines_.empty())
        return;
    lines_.clear();
    notify(Property::Lines);
}

void Memo::add(std::string line)
{
    lines_.push_back(std::move(line));
    notify(Property::Lines);
}

const std::string& Memo::line(std::size_t i) const
{
    // Static, so that the reference returned for an index past the end outlives the call.
    static const std::string empty;
    return i < lines_.size() ? lines_[i] : empty;
}

void Memo::saveToFile(const std::string& path) const
{
    runtime::writeTextFile(path, lines_);
}

void Memo::loadFromFile(const std::string& path, const runtime::TextFileLimits& limits)
{
    runtime::readTextFile(path, limits, lines_);
    notify(Property::Lines);
}

} // namespace ui
