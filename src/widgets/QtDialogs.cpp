#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>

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

// Where a box of size `size`, placed at `at`, goes so that it leaves `keep` in view: where it
// is when it does not cover it, else below, above, right or left of it, whichever fits the
// screen first (centred on it), else where it was.
QPoint clearOf(const QPoint& at, const QSize& size, const QRect& keep, const QRect& screen) {
    constexpr int kGap = 12;
    if (keep.isEmpty() || !QRect(at, size).intersects(keep)) return at;
    const int midX = keep.center().x() - size.width() / 2;
    const int midY = keep.center().y() - size.height() / 2;
    const QPoint tries[] = {{midX, keep.bottom() + kGap},
                            {midX, keep.top() - kGap - size.height()},
                            {keep.right() + kGap, midY},
                            {keep.left() - kGap - size.width(), midY}};
    for (const QPoint& p : tries) {
        const QRect r(p, size);
        if (screen.contains(r)) return p;
        // Slid along the screen's edge, as long as it still leaves the area free.
        const QPoint slid(std::clamp(p.x(), screen.left(), screen.right() - size.width() + 1),
                          std::clamp(p.y(), screen.top(), screen.bottom() - size.height() + 1));
        if (screen.contains(QRect(slid, size)) && !QRect(slid, size).intersects(keep)) return slid;
    }
    return at;
}

}  // namespace

namespace {
QRect& nextClearArea() {
    static QRect area;
    return area;
}
}  // namespace

void QtDialogs::placeNextClearOf(const QRect& area) {
    nextClearArea() = area;
}

int QtDialogs::message(const Message& m) {
    const QRect keepClear = std::exchange(nextClearArea(), QRect());
    QMessageBox box(toQt(m.icon), m.caption, m.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const ButtonMap& b : kButtons) {
        if (m.buttons & b.ours) box.addButton(b.qt)->setText(QString::fromUtf8(b.caption));
    }
    if (m.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (!keepClear.isEmpty()) {
        box.show();  // sized and centred by now
        const QScreen* screen = QGuiApplication::screenAt(keepClear.center());
        if (!screen) screen = box.screen();
        const QRect frame = box.frameGeometry();
        const QPoint at =
            clearOf(frame.topLeft(), frame.size(), keepClear, screen->availableGeometry());
        box.move(box.pos() + (at - frame.topLeft()));
    }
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
