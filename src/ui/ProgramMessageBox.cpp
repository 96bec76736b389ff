/*
 * Builds message boxes titled from the string table, and looks up message texts with the locale
 * tried first.
 */
#include "ui/ProgramMessageBox.h"

#include "config/Locale.h"
#include "config/StringTable.h"

namespace quillan {

std::unique_ptr<QMessageBox> CreateProgramMessageBox(QMessageBox::Icon icon, const QString& text,
                                                     QWidget* parent) {
    std::u16string title;
    LoadStringTableText(kTextTitle, title);
    return std::make_unique<QMessageBox>(icon, QString::fromStdU16String(title), text, QMessageBox::Ok,
                                         parent);
}

QString GetMessageText(unsigned number) {
    std::u16string text;
    // The string table's text is used when the locale has none for this number.
    if (!GetLocaleText(text, number, kGeneralDisplay, kLocaleMessages, kLocaleNormal)) {
        LoadStringTableText(number, text);
    }
    return QString::fromStdU16String(text);
}

void ShowStartupFailure(unsigned number) {
    // Has no parent, and exec blocks until the user closes the box; the box is destroyed on
    // return.
    CreateProgramMessageBox(QMessageBox::Critical, GetMessageText(number), nullptr)->exec();
}

} // namespace quillan
