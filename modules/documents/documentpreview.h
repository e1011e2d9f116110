#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QScrollBar;
class QSlider;
class QTimer;
class QToolBar;
class QToolButton;

namespace kolva {

// Shows whatever bitmap it holds stretched to its own size: a zoom step only resizes it, and the full-quality
// bitmap follows a moment later.
class PreviewImage : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewImage(QWidget *parent = nullptr);
    void setBitmap(const QPixmap &bitmap);
    const QPixmap &bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_bitmap;
};

// The page preview of the documents module: one decoded picture shown at 10 to 100 percent in a grey viewport,
// moved by the scroll bars and the wheel, zoomed by the slider, its buttons, clicks on the picture and Ctrl+wheel.
class DocumentPreview : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentPreview(QWidget *parent = nullptr);

    QToolBar *toolBar = nullptr;
    QToolButton *magnifierPlusButton = nullptr;
    QToolButton *magnifierMinusButton = nullptr;
    QToolButton *zoomOutButton = nullptr;
    QSlider *zoomSlider = nullptr;
    QToolButton *zoomInButton = nullptr;
    QLabel *zoomLabel = nullptr;
    QLabel *documentName = nullptr;
    QFrame *viewportFrame = nullptr;
    QWidget *viewportArea = nullptr;
    PreviewImage *image = nullptr;
    QScrollBar *horizontalBar = nullptr;
    QScrollBar *verticalBar = nullptr;
    QWidget *horizontalBarRow = nullptr;
    QWidget *scrollCorner = nullptr;
    QTimer *renderTimer = nullptr;
    // Ctrl with plus, minus and 0, while the preview is on screen.
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *fitAction = nullptr;

    // The decoded picture of the open preview; the only one held.
    QImage previewPicture;
    int lastMouseX = 0;
    int lastMouseY = 0;
    bool mouseOverPreview = false;

    // Decodes file (a file that cannot be decoded counts as 0 x 0 pixels), fits it to the width and draws it.
    // False when the picture cannot be decoded (damaged, or larger than a picture may be); the preview is empty then.
    bool showPicture(const QString &file, const QString &name);
    void releasePicture();

    void fitPreview();
    void zoomChanged();
    void updateScrollBars();
    void viewportResized();
    void renderPreview();
    void renderAfterZoom();
    void chooseMagnifierPlus();
    void chooseMagnifierMinus();
    // The buttons and their keys: one step about the viewport's centre.
    void zoomIn();
    void zoomOut();
    // Fitted to the viewport's width again, its top shown, as a page opens.
    void zoomToFit();
    void imagePressed();
    void horizontalScrolled();
    void verticalScrolled();
    // The routed wheel: zooms about the pointer with Ctrl, scrolls 20 pixels without; only over the preview.
    void handleWheel(int delta, Qt::KeyboardModifiers modifiers);
    // Mouse moves over other controls of the window: the zoom then anchors at the viewport centre or the last
    // point seen over the picture.
    void trackPointerOver(QObject *control);

    int zoom() const;
    bool plusMode() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setZoom(int percent);
    void zoomAboutCentre(int percent);
    // The arrows, PageUp, PageDown, Home and End while the viewport has the focus; false for any other key.
    bool scrollByKey(const QKeyEvent *key);
    void paintFocusMark();
    void placeImage(QRect rect);
    QSize viewport() const;
};

} // namespace kolva
