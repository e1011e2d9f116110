#pragma once

#include <QStringList>

namespace kolva {

class MainWindow;
class DefinitionsModule;
class TipsModule;
class QuizModule;
class DocumentsModule;
class GlossaryWindow;
class ModuleSearchWindow;
class WrongAnswersWindow;
class TestHistoryWindow;
class AboutWindow;
class PublisherWindow;
class PasswordDialog;
class SplashScreen;
class FilmPlayerWindow;
class SaveAsHintDialog;

// The windows of the program, each created once at start-up and kept until the end.
struct ProgramWindows
{
    MainWindow *mainWindow = nullptr;
    DefinitionsModule *definitions = nullptr;
    TipsModule *tips = nullptr;
    QuizModule *quiz = nullptr;
    DocumentsModule *documents = nullptr;
    GlossaryWindow *glossary = nullptr;
    ModuleSearchWindow *search = nullptr;
    WrongAnswersWindow *wrongAnswers = nullptr;
    TestHistoryWindow *testHistory = nullptr;
    AboutWindow *about = nullptr;
    PublisherWindow *publisher = nullptr;
    PasswordDialog *password = nullptr;
    SplashScreen *splash = nullptr;
    FilmPlayerWindow *filmPlayer = nullptr;
    SaveAsHintDialog *saveAsHint = nullptr;

    QStringList creationOrder; // class names, as created
};

} // namespace kolva
