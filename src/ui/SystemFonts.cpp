/*
 * Registers the program's face files with Qt's font database, or else maps the face name to sans
 * fonts installed on the system.
 */
#include "ui/SystemFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace quillan {

namespace {

bool AddFontFile(const std::string& path) {
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    // Fails when the file loaded but declares another family; that font still stays registered.
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(SystemFonts::kFaceName);
}

} // namespace

bool SystemFonts::Register(const std::string& directory) {
    const bool regular = AddFontFile(directory + "tahoma.ttf");
    if (regular) {
        // The bold file's result is ignored, because the regular face alone decides success.
        AddFontFile(directory + "tahomabd.ttf");
        return true;
    }
    const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont::insertSubstitutions(
        kFaceName, QStringList{sans, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    return false;
}

} // namespace quillan
