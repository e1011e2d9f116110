#pragma once

#include <QRect>
#include <QWidget>

class QAction;
class QFrame;
class QTimer;

namespace kolva {

struct AppContext;
class Shell;
class TFrame_Prezent;

// Where a presentation window goes: its frame 800 x 600 (less the tool bar, plus the strip) unless the work area
// limits it, just right of the main window and 24 pixels lower, kept inside the work area.
QRect PlacePresentationWindow(QSize outer, QSize frame, int toolBarHeight, int stripHeight, QRect mainWindow,
                              QRect workArea);

// A presentation opened by a link in a window of its own, on top of the main window.
class TForm_Prezentacja : public QWidget
{
    Q_OBJECT
public:
    TForm_Prezentacja(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~TForm_Prezentacja() override;

    int presentationNumber = 0;
    QString presentationKey;

    TFrame_Prezent *Frame_Prezent1 = nullptr;
    QFrame *Panel1 = nullptr; // the thumbnail strip
    QAction *aMinimalizuj = nullptr;
    QTimer *timer_FocusNaWB = nullptr;

    void OpenInWindow(const QString &module, int id, int slideId, bool withStrip);
    void SlideChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PlaceWindow();

    AppContext &m_context;
    Shell *m_shell;
    bool m_started = false;
};

} // namespace kolva
