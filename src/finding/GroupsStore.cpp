#include "finding/GroupsStore.h"

#include "pages/SessionFiles.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QFileInfo>

bool GroupsStore::exists() const
{
    return QFileInfo::exists(m_file) || QFileInfo(m_file).isSymLink();
}

std::optional<GroupsDocument> GroupsStore::read() const
{
    const FileReadResult file = ReadRegularFile(m_file, kMaxDataFileBytes);
    if (file.status == FileStatus::Missing)
        return GroupsDocument();
    if (!file.ok()) {
        ReportFileProblem(m_file, UnreadableFileText(m_file, file.error)
                                      + QStringLiteral(" It is left as it is, and the groups are not changed."));
        return std::nullopt;
    }
    int damaged = 0;
    GroupsDocument document = GroupsDocument::parse(file.bytes, &damaged);
    if (damaged > 0)
        ReportDamagedLines(m_file, file.bytes, damaged);
    return document;
}

bool GroupsStore::change(const std::function<bool(GroupsDocument&)>& change) const
{
    std::optional<GroupsDocument> document = read();
    if (!document || !change(*document))
        return false;
    return write(*document);
}

bool GroupsStore::write(const GroupsDocument& document) const
{
    return WriteFileAtomically(m_file, document.serialize()).ok();
}
