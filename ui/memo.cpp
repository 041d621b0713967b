#include "ui/memo.h"

#include "runtime/text_file.h"
#include "ui/application.h"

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

// A desktop without paths keeps the files its dialogs handed out; the
// encoding and the line rules are the run-time library's either way.
runtime::SaveReport Memo::saveToFile(const std::string& path) const
{
    if (FileBytes* files = Application::instance().desktop().fileBytes()) {
        files->write(path, runtime::textFileBytes(lines_));
        return {};
    }
    return runtime::writeTextFile(path, lines_);
}

void Memo::loadFromFile(const std::string& path, const runtime::TextFileLimits& limits)
{
    if (FileBytes* files = Application::instance().desktop().fileBytes()) {
        const std::size_t more = limits.maxBytes + 1;
        runtime::readTextBytes(
            files->read(path, more < limits.maxBytes ? limits.maxBytes : more), limits, lines_);
    } else {
        runtime::readTextFile(path, limits, lines_);
    }
    notify(Property::Lines);
}

} // namespace ui
