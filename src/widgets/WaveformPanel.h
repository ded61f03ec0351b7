#pragma once

#include <QFrame>
#include <QImage>

// A plain panel that shows one picture (a waveform) placed at an x offset from its left edge, at
// the top. refresh() repaints the bare panel, which is how a picture is cleared; the caption is
// kept until it is changed.
class WaveformPanel : public QFrame {
    Q_OBJECT
  public:
    explicit WaveformPanel(QWidget* parent = nullptr);

    void setPicture(const QImage& picture, int x);
    // Clears the picture.
    void refresh();
    bool hasPicture() const { return !picture_.isNull(); }
    const QImage& picture() const { return picture_; }
    int pictureX() const { return x_; }
    // The room a picture has: the panel inside its frame.
    QSize pictureArea() const { return contentsRect().size(); }

    // Text shown in the middle of the bare panel (under no picture).
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    void setBackground(const QColor& color);
    QColor background() const { return background_; }

    QSize sizeHint() const override { return {320, 80}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    int x_ = 0;
    QString caption_;
    QColor background_;
};
