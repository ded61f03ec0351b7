#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;

// The browse page of the reading frames (sTabSheet1): the lesson grid, the current item and its
// meaning in large type, the position and the reading buttons. A double click on the large text
// asks for the full-screen window.
class BrowsePage : public QWidget {
    Q_OBJECT
  public:
    struct Look {
        QFont spanish;
        QFont chinese;
        int textMargin = 8;          // above and below the large texts
        bool wrapGrid = true;        // grid cells wrap their text
        QList<double> columnShares;  // of the grid's width less 57, one per column
    };
    explicit BrowsePage(const Look& look, QWidget* parent = nullptr);

    QTableView* grid;          // DBGridEh1
    QLabel* text;              // LL_DispLabel: the word or sentence
    QLabel* meaning;           // LL_ChineseLabel
    QLabel* position;          // LL_JSPanel
    QPushButton* play;         // sBitBtn1 "播 放"
    QPushButton* pauseButton;  // sBitBtn2 "暂 停", always hidden
    QPushButton* stop;         // sBitBtn3 "停 止"
    QPushButton* prior;        // sBitBtn4 "上一个"
    QPushButton* next;         // sBitBtn5 "下一个"
    QToolButton* fullScreen;   // sSpeedButton5 "全屏"

    void fitColumns();

  signals:
    void textAreaDoubleClicked();

  protected:
    // A button after the reading buttons.
    QPushButton* addButton(const char* name, const char* caption);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QList<double> shares_;
    QHBoxLayout* buttons_;
};
