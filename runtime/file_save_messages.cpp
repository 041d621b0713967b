/*
 * Builds German texts about failed saves and throws each as a FileError, with the path set into
 * the sentence as it was passed. The functions share no state and never return, as their
 * declarations promise, so a branch added here has to end in a throw too.
 */
#include "runtime/file_save_messages.h"

#include "runtime/error.h"

namespace runtime::saving {

void cannotCreate(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht erstellt werden");
}

void inUse(const std::string& path)
{
    throw FileError("Datei " + path
        + " wird von einem anderen Programm verwendet und kann nicht gespeichert werden; sie"
          " bleibt unverändert");
}

void busy(const std::string& path)
{
    throw FileError("Datei " + path
        + " wird gerade von einem anderen Programm gespeichert und bleibt unverändert");
}

void incomplete(const std::string& path, const std::string& copy, bool beforeInterrupted)
{
    // The throw leaves the function, so the sentence about the old game further down is reached
    // only when beforeInterrupted is false.
    if (beforeInterrupted)
        throw FileError("Datei " + path
            + " ist möglicherweise unvollständig. Der Spielstand von vor dem unterbrochenen "
              "Speichern liegt in "
            + copy);
    throw FileError("Datei " + path
        + " ist möglicherweise unvollständig. Der alte Spielstand liegt in " + copy);
}

void interrupted(const std::string& path, const std::string& copy)
{
    throw FileError("Das letzte Speichern der Datei " + path
        + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
          "vorher liegt in "
        + copy);
}

void notSafe(const std::string& path)
{
    throw FileError("Datei " + path
        + " enthält den neuen Spielstand, ist aber vielleicht noch nicht sicher gespeichert");
}

} // namespace runtime::saving
