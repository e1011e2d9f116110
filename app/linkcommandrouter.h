#pragma once

#include "linkcommands.h"

namespace kolva {

struct AppContext;
struct ProgramWindows;
class MainWindow;

// Carries out the link commands of pages in the program's windows: jumps to a topic in a module, to a document, to a
// presentation window, a glossary entry or a film. Errors become messages: commands arrive from inside the web
// engine's navigation handling, which nothing may unwind through.
class LinkCommandRouter : public LinkTargets
{
public:
    LinkCommandRouter(MainWindow &mainWindow, ProgramWindows *windows, AppContext &context);

    void run(const QString &command);
    // The link of what the module on screen shows, for a document's "Powrót"; empty where there is none.
    QString currentViewLink() override;

    void showMessage(const QString &text) override;
    bool anyPresentationOpen() const override;
    void minimizeAllPresentations() override;
    bool showTopic(const QString &tablePrefix, int topicId, int slideId) override;
    void showDocumentsPage() override;
    bool showDocument(int groupId, int documentId, const QString &returnLink) override;
    void documentShown() override;
    void openPresentation(const QString &tablePrefix, int topicId, int slideId, bool withStrip,
                          const QString &key) override;
    void showEntry(int id) override;
    ContentFileState fileState(const QString &path, const QString &folder) const override;
    void playFilm(const QString &path, const QString &title) override;
    QString programFolder() const override;

private:
    MainWindow &m_mainWindow;
    ProgramWindows *m_windows;
    AppContext &m_context;
};

} // namespace kolva
