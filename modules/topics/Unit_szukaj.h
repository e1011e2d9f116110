#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kolva {

struct AppContext;
class TopicModule;

// Where the search window goes: right edges aligned with the search button, 40 pixels below the banner's top, kept
// inside the work area.
QPoint SearchWindowPlace(int buttonRight, int bannerTop, QSize window, const QRect &workArea);

// The small stay-on-top window that searches the topic module of the active tab.
class TForm_Szukaj : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Szukaj(AppContext &context, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnSzukaj = nullptr;
    QAction *aSzukaj = nullptr;
    QAction *aZamknij = nullptr;
    // From the first showing until the window is closed; hiding it on a tab without search keeps it open.
    bool searchOpen = false;

    // What the window needs of the main window: the active tab's name and caption, and the two topic modules.
    std::function<QString()> activePage;
    std::function<QString()> activePageCaption;
    TopicModule *definitions = nullptr;
    TopicModule *tips = nullptr;

    void PlaceUnderButton(const QWidget *searchButton, const QWidget *banner);
    void ModuleChanged();
    // The slide a presentation of the active module moved to: the tree's selection follows, quietly.
    void TrackSlide(int presentationId, int slideNumber);

    void Edit1Change();
    void aSzukajExecute();
    void aZamknijExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TopicModule *activeModule() const;

    AppContext &m_context;
};

} // namespace kolva
