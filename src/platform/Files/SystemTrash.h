#pragma once

#include "platform/Files/FileCoordination.h"
#include "platform/Files/Trash.h"

namespace brindlet {

// The freedesktop Trash: the home Trash for items on its volume, else the Trash at the top of the
// item's volume (".Trash/<uid>" under a sticky ".Trash", else ".Trash-<uid>"). Each item gets its
// record in "info" before it moves into "files", and folders are entered in "directorysizes", so
// other Trash programs list, restore and measure what we put there.
class SystemTrash : public Trash {
public:
    // The home Trash is the folder given, else "Trash" in the data home ($XDG_DATA_HOME).
    explicit SystemTrash(const QString& homeTrash = {},
                         FileCoordination& coordination = FileCoordination::shared());
    std::expected<QString, std::error_code> moveToTrash(const QString& path) override;
    void forget(const QString& inTrash) override;
    // An entry of the "files" folder of the home Trash or of a volume's ".Trash-<uid>" or ".Trash/<uid>".
    bool holds(const QString& path) const override;

    QString homeTrash() const;

    // The record of an item in a freedesktop Trash: ".../info/<name>.trashinfo" for ".../files/<name>";
    // empty when the path does not lie in a Trash's "files" folder.
    static QString infoPath(const QString& inTrash);

private:
    QString m_homeTrash;
    FileCoordination& m_coordination;
};

} // namespace brindlet
