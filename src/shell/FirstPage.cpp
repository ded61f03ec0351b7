/*
 * Lays out the first page at fixed pixel positions. It holds the shadowed title, five navigation
 * buttons that emit chosen with their number, and the contact and review lines, whose links all
 * pass through follow. The separator lines are painted rather than made as widgets. ShadowLabel
 * paints its own text twice to draw the shadow.
 */
#include "shell/FirstPage.h"

#include "core/TextHelpers.h"
#include "shell/TBarFrame.h"
#include "widgets/LinkLines.h"
#include "widgets/PanelButton.h"

#include <QFrame>
#include <QPainter>
#include <QStaticText>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

struct ButtonPlace {
    const char* name;
    const char* caption;
    int x, y;
    int choice;
};
// Choice numbers run from 1 to 5 and index buttons_ as choice - 1. The table is not in choice
// order, so each entry carries its own choice and place.
constexpr ButtonPlace kButtons[] = {{"Main_SpeedButton_02", "单词初记", 130, 133, 1},
                                    {"Main_SpeedButton_03", "迷你单词", 513, 133, 2},
                                    {"Main_SpeedButton_01", "单词复习", 321, 248, 3},
                                    {"Main_SpeedButton_04", "朗读句子", 130, 357, 4},
                                    {"Main_SpeedButton_05", "语音复读", 513, 357, 5}};

constexpr int kLineGap = 5;  // between contact lines, 24 px apart

// The sunken lines under the title and over the contact lines.
constexpr int kSeparators[] = {96, 512};

}  // namespace

FirstPage::FirstPage(QWidget* parent) : QWidget(parent), title_(new ShadowLabel(this)) {
    setObjectName(QStringLiteral("MainPan"));
    setFixedSize(806, 628);

    title_->setObjectName(QStringLiteral("TitleLab"));
    title_->setGeometry(0, 0, 806, 94);
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(53);
    title_->setFont(titleFont);
    QPalette titleColours = title_->palette();
    titleColours.setColor(QPalette::WindowText, QColor(0x24, 0x2C, 0x35));  // 0x352C24 as BGR
    title_->setPalette(titleColours);
    title_->setText(TextHelpers::letterSpacing(QStringLiteral("Vocalo西班牙语")));

    const QFont iconFont = navigationIconFont();
    for (const ButtonPlace& s : kButtons) {
        auto* b = new PanelButton(this);
        b->setObjectName(QLatin1String(s.name));
        b->setText(QString::fromUtf8(s.caption));
        b->setIcon(navigationIcon(b->text(), s.choice * 3, iconFont));
        b->setIconSize(QSize(64, 64));
        b->setGeometry(s.x, s.y, 150, 132);
        QFont f = b->font();
        f.setBold(true);
        f.setPixelSize(16);
        b->setFont(f);
        const int choice = s.choice;
        // The lambda captures the choice by value, so each button emits its own number.
        connect(b, &QToolButton::clicked, this, [this, choice] { emit chosen(choice); });
        buttons_[s.choice - 1] = b;
    }

    contactLine("MakerLabel",
                QStringLiteral("Vocalo西班牙语 —— 为中文学习者编写的西班牙语入门课程"),
                QRect(20, 525, 766, 22), Qt::PlainText);
    addContacts();
}

QLabel* FirstPage::contactLine(const char* name, const QString& text, QRect place,
                               Qt::TextFormat format) {
    // The label is looked up by object name first. A repeated call for the same name, such as each
    // setReviewDue, therefore only replaces the text.
    auto* label = findChild<QLabel*>(QLatin1String(name));
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(place);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setTextFormat(format);
        label->show();  // made after the page may already be showing
        // Links in a label's rich text reach follow as plain strings such as "review:".
        connect(label, &QLabel::linkActivated, this, &FirstPage::follow);
    }
    label->setText(text);
    return label;
}

void FirstPage::follow(const QString& link) {
    // Any link not matched below is ignored.
    if (link == QStringLiteral("home:")) {
        emit homeRequested();
    } else if (link == QStringLiteral("feedback:")) {
        emit feedbackRequested();
    } else if (link == QStringLiteral("help:")) {
        emit helpRequested();
    } else if (link == QStringLiteral("review:")) {
        emit reviewRequested();
    }
}

void FirstPage::addContacts() {
    // The targets are found when a link is followed, not while the window is being shown.
    auto* contacts = new LinkLines(
        {{QStringLiteral("软件主页："), QStringLiteral("打开主页"), QStringLiteral("home:")},
         {QStringLiteral("用户反馈："), QStringLiteral("写反馈邮件"), QStringLiteral("feedback:")},
         {QStringLiteral("技术支持："), QStringLiteral("打开软件帮助"), QStringLiteral("help:")}},
        kLineGap, this);
    contacts->setObjectName(QStringLiteral("ContactLabel"));
    // Three lines of 24 px each fill the 72 px height.
    contacts->setGeometry(20, 548, 766, 72);
    connect(contacts, &LinkLines::linkActivated, this, &FirstPage::follow);
}

void FirstPage::setReviewDue(int count) {
    // Negative counts show as 0, so a count of -2 reads "今日复习：0". The label uses the rich-text
    // default, so the anchor becomes a link.
    contactLine("ReviewDueLabel",
                QStringLiteral("<a href=\"review:\">今日复习：%1</a>").arg(std::max(count, 0)),
                QRect(20, 104, 766, 24));
}

void FirstPage::paintEvent(QPaintEvent*) {
    // Drawn as a sunken line frame draws itself, without a widget each.
    QPainter p(this);
    QStyleOptionFrame line;
    line.initFrom(this);
    line.frameShape = QFrame::HLine;
    line.state |= QStyle::State_Sunken;
    line.lineWidth = 1;
    line.midLineWidth = 0;
    // Each value in kSeparators is the top of a line that is 766 px wide from x 20 and 3 px tall.
    for (const int y : kSeparators) {
        line.rect = QRect(20, y, 766, 3);
        style()->drawControl(QStyle::CE_ShapedFrame, &line, &p, this);
    }
}

void FirstPage::setTitleShadow(const QColor& color) {
    title_->setShadow(color);
}

void ShadowLabel::setShadow(const QColor& color) {
    shadow_ = color;
    // update schedules a repaint, so the new colour shows at once.
    update();
}

void ShadowLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    // One layout drawn twice, the shadow under the text.
    QStaticText line(text());
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font());
    const QPointF at((width() - line.size().width()) / 2, (height() - line.size().height()) / 2);
    p.setPen(shadow_);
    // The shadow is drawn first, so the text drawn after it covers the shadow where they overlap.
    p.drawStaticText(at + QPointF(3, 3), line);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawStaticText(at, line);
}
