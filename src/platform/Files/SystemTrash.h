#pragma once

#include "platform/Files/FileCoordination.h"
#include "platform/Files/Trash.h"

namespace brindlet {

// The freedesktop Trash, through Qt; its records are the ".trashinfo" files beside "files".
class SystemTrash : public Trash {
public:
    explicit SystemTrash(FileCoordination& coordination = FileCoordination::shared());
    std::expected<QString, std::error_code> moveToTrash(const QString& path) override;
    void forget(const QString& inTrash) override;
    // An entry of the "files" folder of the home Trash or of a volume's ".Trash-<uid>" or ".Trash/<uid>".
    bool holds(const QString& path) const override;

    // The record of an item in a freedesktop Trash: ".../info/<name>.trashinfo" for ".../files/<name>";
    // empty when the path does not lie in a Trash's "files" folder.
    static QString infoPath(const QString& inTrash);

private:
    FileCoordination& m_coordination;
};

} // namespace brindlet
