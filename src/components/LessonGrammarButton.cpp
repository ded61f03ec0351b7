/*
 * A tool button that holds the current lesson's document titles after each showLesson() and opens
 * one of them through the shell host. With one title a click opens it. With several, an
 * instant-popup menu offers each title as its own action. With none, the button is disabled.
 */
#include "components/LessonGrammarButton.h"

#include "components/LessonDocs.h"
#include "components/ShellHost.h"

#include <QMenu>

LessonGrammarButton::LessonGrammarButton(ShellHost& host, QWidget* parent)
    : QToolButton(parent), host_(host), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("LessonGrammarButton"));
    setText(QStringLiteral("本课语法"));
    setFixedSize(96, 34);
    setPopupMode(QToolButton::InstantPopup);
    setEnabled(false);
    // The size check means a click opens nothing directly when the titles wait in the menu.
    connect(this, &QToolButton::clicked, this, [this] {
        if (titles_.size() == 1) open(titles_.first());
    });
}

void LessonGrammarButton::showLesson(MenuKind kind, const QString& lesson) {
    titles_ = lessonDocTitles(kind, lesson);
    // The old actions are cleared first so that a new lesson's titles do not pile onto the
    // previous ones.
    menu_->clear();
    for (const QString& title : titles_)
        menu_->addAction(title, this, [this, title] { open(title); });
    // A lone document opens at the click; several drop their menu down.
    setMenu(titles_.size() > 1 ? menu_ : nullptr);
    setEnabled(!titles_.isEmpty());
    setToolTip(titles_.isEmpty() ? QStringLiteral("本课没有对应的语法说明")
                                 : titles_.join(QStringLiteral("\n")));
}

void LessonGrammarButton::open(const QString& title) {
    host_.openDocument(title);
}
