/*
 * Carries link commands from pages to the windows and modules that answer them. run() hands the
 * command to runLinkCommand(), which calls back through the LinkTargets methods here; these act on
 * the main window, its tabs, its presentation list or the entries of ProgramWindows. A module or
 * window that is absent makes a jump report "not found" or do nothing. Exceptions from the whole
 * chain end in run() as messages.
 */
#include "linkcommandrouter.h"

#include "appcontext.h"
#include "dberror.h"
#include "definitionsmodule.h"
#include "documentsmodule.h"
#include "filmplayerwindow.h"
#include "glossarywindow.h"
#include "mainwindow.h"
#include "moduletabs.h"
#include "presentationwindowlist.h"
#include "programwindows.h"
#include "tipsmodule.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

namespace kolva {

LinkCommandRouter::LinkCommandRouter(MainWindow &mainWindow, ProgramWindows *windows, AppContext &context)
    : m_mainWindow(mainWindow)
    , m_windows(windows)
    , m_context(context)
{}

void LinkCommandRouter::run(const QString &command)
{
    try {
        runLinkCommand(*this, command);
    } catch (const DbError &e) {
        // DbError has its own handler because its text comes from message(); the handler below
        // reads what() as UTF-8.
        showMessage(e.message());
    } catch (const std::exception &e) {
        showMessage(QString::fromUtf8(e.what()));
    }
}

QString LinkCommandRouter::currentViewLink()
{
    QWidget *page = m_mainWindow.moduleTabs->currentWidget();
    if (page == m_mainWindow.definitionsTab)
        return m_windows && m_windows->definitions ? m_windows->definitions->currentTopicLink() : QString();
    if (page == m_mainWindow.tipsTab)
        return m_windows && m_windows->tips ? m_windows->tips->currentTopicLink() : QString();
    // These pages have no link to return to, which is a normal answer; a page matching none of the
    // tests is reported by its object name.
    if (page == m_mainWindow.documentsTab || page == m_mainWindow.quizTab || page == m_mainWindow.homeTab)
        return QString();
    showMessage(QCoreApplication::translate("MainWindow", "Nieznana zakladka aktualnego widoku: '") +
                page->objectName() + QLatin1Char('\''));
    return QString();
}

void LinkCommandRouter::showMessage(const QString &text)
{
    m_context.seams.messages->showMessage(text);
}

bool LinkCommandRouter::anyPresentationOpen() const
{
    // Relies on MainWindow::updateWindowActions(), which enables this action exactly when the
    // window list is not empty.
    return m_mainWindow.minimizeWindowsAction->isEnabled();
}

void LinkCommandRouter::minimizeAllPresentations()
{
    m_mainWindow.windowList()->minimizeAll();
}

bool LinkCommandRouter::showTopic(const QString &tablePrefix, int topicId, int slideId)
{
    // Any prefix other than "PRAKTYK" is looked up in the tips module.
    const bool definitions = tablePrefix == QLatin1String("PRAKTYK");
    const bool found = definitions ? m_windows->definitions && m_windows->definitions->showTopic(topicId, slideId)
                                   : m_windows->tips && m_windows->tips->showTopic(topicId, slideId);
    // The tab is turned only after the topic was found, so a failed jump leaves the learner on the
    // page they were reading.
    if (!found)
        return false;
    m_mainWindow.moduleTabs->setCurrentWidget(definitions ? m_mainWindow.definitionsTab : m_mainWindow.tipsTab);
    // Called explicitly because setCurrentWidget() signals nothing when the tab is already the
    // current one, and focus and status must be brought up to date then too.
    m_mainWindow.moduleTabChanged();
    return true;
}

void LinkCommandRouter::showDocumentsPage()
{
    // Turns the tab only; documentShown() does the refresh and moves the focus to the lists.
    m_mainWindow.moduleTabs->setCurrentWidget(m_mainWindow.documentsTab);
}

bool LinkCommandRouter::showDocument(int groupId, int documentId, const QString &returnLink)
{
    return m_windows->documents && m_windows->documents->showDocument(groupId, documentId, returnLink);
}

void LinkCommandRouter::documentShown()
{
    m_mainWindow.moduleTabChanged();
    if (m_windows->documents)
        m_windows->documents->focusListsSoon();
}

void LinkCommandRouter::openPresentation(const QString &tablePrefix, int topicId, int slideId, bool withStrip,
                                         const QString &key)
{
    m_mainWindow.windowList()->open(tablePrefix, topicId, slideId, withStrip, key);
}

void LinkCommandRouter::showEntry(int id)
{
    if (m_windows->glossary)
        m_windows->glossary->showEntry(id);
}

ContentFileState LinkCommandRouter::fileState(const QString &path, const QString &folder) const
{
    // Films are looked up by the name as written.
    return contentFileState(path, folder);
}

void LinkCommandRouter::playFilm(const QString &path, const QString &title)
{
    if (m_windows->filmPlayer)
        m_windows->filmPlayer->play(path, title);
}

QString LinkCommandRouter::programFolder() const
{
    return m_mainWindow.programFolder();
}

} // namespace kolva
