#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

// The browse page of the sentence reading frame (sTabSheet1): the sentence list with the
// translations, the current sentence and its translation in large type, the position and the
// reading buttons.
class SentenceBrowsePage : public QWidget {
    Q_OBJECT
  public:
    explicit SentenceBrowsePage(QWidget* parent = nullptr);

    QTableView* grid;          // DBGridEh1
    QLabel* sentence;          // LL_DispLabel
    QLabel* meaning;           // LL_ChineseLabel
    QLabel* position;          // LL_JSPanel
    QPushButton* play;         // sBitBtn1 "播 放"
    QPushButton* pauseButton;  // sBitBtn2 "暂 停", always hidden
    QPushButton* stop;         // sBitBtn3 "停 止"
    QPushButton* prior;        // sBitBtn4 "上一个"
    QPushButton* next;         // sBitBtn5 "下一个"
    QToolButton* fullScreen;   // sSpeedButton5 "全屏"

    // Both grid columns get half of the width less 57.
    void fitColumns();

  signals:
    void textAreaDoubleClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
