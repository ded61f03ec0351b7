#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class QHBoxLayout;
class Settings;

// The typed-answer row of the typing drills (word spelling, word dictation, sentence input): the
// box (sEdit1) centred with the picture of the last verdict (Image2) beside it, the two hidden
// source pictures Image_OK and Image_NO, the "宽松判定" box and, under the row, the learner's text
// set against the right one with the differing letters marked. Enter in the box is swallowed and
// reported as entered(); the main window never sees it.
class AnswerBox : public QWidget {
    Q_OBJECT
  public:
    explicit AnswerBox(QWidget* parent = nullptr);

    // The box takes the whole row (a sentence needs the width; a word looks lost in it).
    void useFullWidth();

    // "宽松判定" shows and writes SystemSet/LenientJudge (shared with the settings dialog), read
    // again when the box shows, is cleared and judges.
    void bindLenient(Settings& settings);
    bool lenient();

    // The answer with the spaces typed around it dropped.
    QString typed() const { return edit->text().trimmed(); }
    // Image2 := a copy of the OK or NO picture.
    void showVerdict(bool right);
    // The marked comparison of the typed answer with the right text.
    void showComparison(const QString& typedText, const QString& stored);
    // While a verdict stands the box is read-only and greyed, so typing visibly goes nowhere.
    void setLocked(bool locked);
    bool isLocked() const { return edit->isReadOnly(); }
    // Clears the box and unlocks it.
    void clear();

    QLineEdit* edit;        // sEdit1
    QLabel* picture;        // Image2
    QLabel* okPicture;      // Image_OK (hidden)
    QLabel* noPicture;      // Image_NO (hidden)
    QCheckBox* lenientBox;  // LenientJudge "宽松判定"
    QLabel* marks;          // AnswerMarks

  signals:
    void entered();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void readLenient();

    Settings* settings_ = nullptr;
    QHBoxLayout* row_;
};
