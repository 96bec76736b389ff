#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace quillan {

// The program's message box: titled with the program's name ("Quillan!"), the icon given, one OK
// button. Not yet shown.
std::unique_ptr<QMessageBox> CreateProgramMessageBox(QMessageBox::Icon icon, const QString& text,
                                                     QWidget* parent);

// The text of a locale message by number (the string table's when the locale has none), as the
// start-up failure boxes and the controller's error boxes show it.
QString GetMessageText(unsigned number);

// Shows a start-up failure, locale message `number` with the error icon, and waits for the user to
// close it.
void ShowStartupFailure(unsigned number);

} // namespace quillan
