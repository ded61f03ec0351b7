#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
        case Dialogs::Icon::Information:
            return QMessageBox::Information;
        case Dialogs::Icon::Warning:
            return QMessageBox::Warning;
        case Dialogs::Icon::Error:
            return QMessageBox::Critical;
        case Dialogs::Icon::Question:
            return QMessageBox::Question;
        case Dialogs::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    int ours;
    QMessageBox::StandardButton qt;
    const char* caption;
};
constexpr ButtonMap kButtons[] = {{Dialogs::Ok, QMessageBox::Ok, "确定"},
                                  {Dialogs::Yes, QMessageBox::Yes, "是(&Y)"},
                                  {Dialogs::No, QMessageBox::No, "否(&N)"},
                                  {Dialogs::Cancel, QMessageBox::Cancel, "取消"}};

}  // namespace

int QtDialogs::message(const Message& m) {
    QMessageBox box(toQt(m.icon), m.caption, m.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const ButtonMap& b : kButtons) {
        if (m.buttons & b.ours) box.addButton(b.qt)->setText(QString::fromUtf8(b.caption));
    }
    if (m.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonMap& b : kButtons) {
        if (pressed == b.qt) return b.ours;
    }
    // Closing the box by its frame counts as the safest answer offered.
    if (m.buttons & Cancel) return Cancel;
    if (m.buttons & No) return No;
    return Ok;
}

std::optional<QString> QtDialogs::prompt(const QString& title, const QString& label,
                                         const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, label,
                                               QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString QtDialogs::openFile(const FileRequest& r) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, r.folder, r.filter);
}

QString QtDialogs::saveFile(const FileRequest& r) {
    const QString start =
        r.defaultName.isEmpty() ? r.folder : QDir(r.folder).filePath(r.defaultName);
    // A caller that asks its own question about an existing file keeps the dialog from asking
    // first.
    const QFileDialog::Options options =
        r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, start, r.filter,
                                        nullptr, options);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}
