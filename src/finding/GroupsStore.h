// "groups.dat" in the profile folder: read whole for every look, changed in memory and written
// back whole and atomically, so that a crash between two changes leaves one of the two files.
// A file that could not be read is told once and left as it is: no change is written over it.
#pragma once

#include "finding/GroupsFile.h"

#include <QString>
#include <functional>
#include <optional>

class GroupsStore {
public:
    explicit GroupsStore(QString file) : m_file(std::move(file)) {}

    const QString& file() const { return m_file; }
    bool exists() const;
    // The groups of the file; empty when it is missing. Damaged lines are skipped and told (the
    // file as it was is kept beside it). nullopt when the file could not be read at all.
    std::optional<GroupsDocument> read() const;
    // The groups, or none when the file could not be read.
    GroupsDocument readOrEmpty() const { return read().value_or(GroupsDocument()); }
    // Reads the file, lets `change` edit it, and writes it back when `change` returns true.
    // False when the file could not be read, `change` declined, or the write failed.
    bool change(const std::function<bool(GroupsDocument&)>& change) const;
    bool write(const GroupsDocument& document) const;

private:
    QString m_file;
};
