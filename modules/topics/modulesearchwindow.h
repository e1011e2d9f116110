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
QPoint searchWindowPlace(int buttonRight, int bannerTop, QSize window, const QRect &workArea);

// The small stay-on-top window that searches the topic module of the active tab.
class ModuleSearchWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleSearchWindow(AppContext &context, QWidget *parent = nullptr);

    QLabel *moduleLabel = nullptr;
    QLabel *textLabel = nullptr;
    QLabel *moduleName = nullptr;
    QLineEdit *textEdit = nullptr;
    QPushButton *searchButton = nullptr;
    QAction *searchAction = nullptr;
    QAction *closeAction = nullptr;
    // From the first showing until the window is closed; hiding it on a tab without search keeps it open.
    bool searchOpen = false;

    // What the window needs of the main window: the active tab's name and caption, and the two topic modules.
    std::function<QString()> activePage;
    std::function<QString()> activePageCaption;
    TopicModule *definitions = nullptr;
    TopicModule *tips = nullptr;

    void placeUnderButton(const QWidget *anchorButton, const QWidget *banner);
    void moduleChanged();
    // The slide a presentation of the active module moved to: the tree's selection follows, quietly.
    void trackSlide(int presentationId, int slideNumber);

    void textChanged();
    void search();
    void closeSearch();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TopicModule *activeModule() const;

    AppContext &m_context;
};

} // namespace kolva
