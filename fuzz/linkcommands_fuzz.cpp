// Link commands come from the content: slide pages, glossary entries and the LINK columns. Whatever they hold, the
// targets get only what they can take (a known module, a topic or entry number that is not 0), and a film is never
// looked for outside the film folder. The first byte decides the targets' answers.
#include "linkcommands.h"

#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class CheckingTargets : public kolva::LinkTargets
{
public:
    explicit CheckingTargets(uint8_t answers)
        : m_answers(answers)
    {}

    void showMessage(const QString &text) override
    {
        if (text.isEmpty())
            std::abort();
    }
    bool anyPresentationOpen() const override { return m_answers & 1; }
    void minimizeAllPresentations() override {}
    bool showTopic(const QString &tablePrefix, int topicId, int) override
    {
        if (tablePrefix != QLatin1String("PRAKTYK") && tablePrefix != QLatin1String("RADY"))
            std::abort();
        if (topicId <= 0)
            std::abort();
        return m_answers & 2;
    }
    QString currentViewLink() override { return QStringLiteral("OR0_PR_1_0"); }
    void showDocumentsPage() override {}
    bool showDocument(int groupId, int, const QString &) override
    {
        if (groupId == 0)
            std::abort();
        return m_answers & 4;
    }
    void documentShown() override {}
    void openPresentation(const QString &tablePrefix, int topicId, int, bool, const QString &key) override
    {
        if (tablePrefix.isEmpty() || topicId <= 0 || key.isEmpty())
            std::abort();
    }
    void showEntry(int id) override
    {
        if (id <= 0)
            std::abort();
    }
    kolva::ContentFileState fileState(const QString &path, const QString &) const override
    {
        checkInFilmFolder(path);
        return m_answers & 8 ? kolva::ContentFileState::Usable : kolva::ContentFileState::Missing;
    }
    void playFilm(const QString &path, const QString &) override { checkInFilmFolder(path); }
    QString programFolder() const override { return QStringLiteral("/opt/kolva/"); }

private:
    static void checkInFilmFolder(const QString &path)
    {
        if (!QDir::cleanPath(path).startsWith(QLatin1String("/opt/kolva/dane/film/")))
            std::abort();
    }

    uint8_t m_answers;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString command = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    kolva::toIntOr(command, 7);
    kolva::filmTitle(kolva::filmName(command));
    if (const auto topic = kolva::parseTopicCommand(kolva::stripLinkPrefixes(command))) {
        if (topic->topicId <= 0 || topic->slideId < 0 || topic->tablePrefix.isEmpty())
            std::abort();
    }

    CheckingTargets targets(data[0]);
    kolva::runLinkCommand(targets, command);
    return 0;
}
