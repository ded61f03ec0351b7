#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// The typed-answer row of the spelling and dictation drills: the box (sEdit1) centred with the
// picture of the last verdict (Image2) beside it, and the two hidden source pictures Image_OK
// and Image_NO. Enter in the box is swallowed and reported as entered(); the main window never
// sees it.
class AnswerBox : public QWidget {
    Q_OBJECT
  public:
    explicit AnswerBox(QWidget* parent = nullptr);

    // The answer with the spaces typed around it dropped.
    QString typed() const { return edit->text().trimmed(); }
    // Image2 := a copy of the OK or NO picture.
    void showVerdict(bool right);
    void clear();

    QLineEdit* edit;    // sEdit1
    QLabel* picture;    // Image2
    QLabel* okPicture;  // Image_OK (hidden)
    QLabel* noPicture;  // Image_NO (hidden)

  signals:
    void entered();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
