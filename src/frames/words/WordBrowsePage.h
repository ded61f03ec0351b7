#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

// The browse page of the word learning frame (sTabSheet1): the word list, the large word and
// meaning, the position and the reading buttons.
class WordBrowsePage : public QWidget {
    Q_OBJECT
  public:
    explicit WordBrowsePage(QWidget* parent = nullptr);

    QTableView* grid;          // DBGridEh1
    QLabel* word;              // LL_DispLabel
    QLabel* meaning;           // LL_ChineseLabel
    QLabel* position;          // LL_JSPanel
    QPushButton* play;         // sBitBtn1 "播 放"
    QPushButton* pauseButton;  // sBitBtn2 "暂 停", always hidden
    QPushButton* stop;         // sBitBtn3 "停 止"
    QPushButton* prior;        // sBitBtn4 "上一个"
    QPushButton* next;         // sBitBtn5 "下一个"
    QToolButton* fullScreen;   // sSpeedButton5 "全屏"
    QPushButton* saveWord;     // sBitBtn6 "存到用户词库"

    // Grid columns DanCi, CiXing, CiYi at 35 %, 15 % and 50 % of the width less 57.
    void fitColumns();

  signals:
    void wordAreaDoubleClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
