#pragma once

#include <QFrame>
#include <QLabel>

// A text that always fits its box: word-wrapped, centred, and set in the largest pixel size
// from its base size down that shows every line whole. A word too long for the width makes the
// text smaller rather than cut.
class FitLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FitLabel(QWidget* parent = nullptr);

    // The face and the size the text starts from (grown on a large tile up to maxPixels).
    void setBaseFont(const QFont& font, int maxPixels);
    void setBold(bool bold);
    void setTextColor(const QColor& color);
    void setFittedText(const QString& text);
    // The pixel size the current text is shown in.
    int fittedPixelSize() const { return font().pixelSize(); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();
    QFont base_;
    int maxPixels_ = 16;
    bool bold_ = false;
    bool fitting_ = false;
};

// A game tile or row: an icon and a text, both answering a click; the frame around them does
// not. Tiles stack the icon over the text, rows put it at the left.
class GameTile : public QFrame {
    Q_OBJECT
  public:
    enum class Shape { Tile, Row };
    // number: the tile's number, used in the names (sPanelNN or Select_sPanelNN, Image_NN,
    // LabText_NN).
    GameTile(Shape shape, int number, QWidget* parent = nullptr);

    int number() const { return number_; }
    QLabel* icon() const { return icon_; }
    FitLabel* label() const { return label_; }

    // Plain, picked (bold on a warm background) or done (bold on a pale green one: a linked
    // row).
    enum class Look { Plain, Picked, Done };
    void setLook(Look look);
    void setPicked(bool picked) { setLook(picked ? Look::Picked : Look::Plain); }
    bool isPicked() const { return look_ == Look::Picked; }
    Look look() const { return look_; }

  signals:
    void clicked(int number);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int number_;
    QLabel* icon_;
    FitLabel* label_;
    Look look_ = Look::Plain;
};

// A picture stretched over the whole widget, scaled smoothly once per size.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    bool hasPicture() const { return !picture_.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    QPixmap scaled_;
};
