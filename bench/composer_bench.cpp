// kolva-bench-composer [runs]: composing one large HTML slide into a page with an active search phrase, the work done
// for every slide shown while a module search is on. Prints the median time per composition.
#include "pagecomposer.h"
#include "pagetemplates.h"

#include <QElapsedTimer>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

// About 100 KB of slide text built like the stored content: headings, justified paragraphs full of one-letter words,
// grid tables, centred pictures, lists, acronyms and link commands, one element a line, lines ended by CR LF.
QString largeSlide()
{
    // Of the percent signs only %1 is a place for arg(); those after 50 and 100 have no digit
    // behind them and stay as text.
    const QString paragraph = QStringLiteral(
        "<p>Pracodawca jest obowiązany prowadzić ewidencję czasu pracy w celu prawidłowego ustalenia wynagrodzenia i "
        "innych świadczeń związanych z pracą. W przypadku pracy w godzinach nadliczbowych pracownikowi przysługuje "
        "dodatek w wysokości 50% wynagrodzenia, a w razie pracy w nocy, w niedziele i święta – 100%. Z tego tytułu "
        "pracownik nie może być pozbawiony prawa do odpoczynku, o którym mowa w <acronym title=\"Kodeks "
        "pracy\">KP</acronym> "
        "art. %1 § 1. O zmianie rozkładu czasu pracy pracodawca informuje pracowników z wyprzedzeniem i w formie "
        "pisemnej, a w braku takiej możliwości – w sposób przyjęty u danego pracodawcy.</p>\r\n");
    const QString table = QStringLiteral(
        "<table>\r\n"
        "<tr><td id=\"n\">Rodzaj pracy</td><td id=\"n\">Wymiar czasu pracy</td><td id=\"n\">Okres "
        "rozliczeniowy</td></tr>\r\n"
        "<tr><td>praca zmianowa</td><td id=\"s\">8 h na dobę</td><td id=\"s\">%1 miesiące</td></tr>\r\n"
        "<tr><td>praca w ruchu ciągłym</td><td id=\"s\">12 h na dobę</td><td id=\"s\">4 tygodnie</td></tr>\r\n"
        "<tr><td>system równoważnego czasu pracy</td><td id=\"s\">do 12 h</td><td id=\"s\">1 miesiąc</td></tr>\r\n"
        "</table>\r\n");
    // The searched letters also stand inside the attribute values here, so the slide has
    // occurrences outside its running text.
    const QString picture = QStringLiteral(
        "<p id=\"s\"><img src=\"rys_%1.png\" alt=\"Schemat pracy zmianowej\" title=\"praca zmianowa\"></p>\r\n");
    const QString list =
        QStringLiteral("<ul>\r\n"
                       "<li>umowa o pracę na okres próbny, nie dłuższy niż 3 miesiące,</li>\r\n"
                       "<li>umowa o pracę na czas określony i umowa o pracę na czas nieokreślony,</li>\r\n"
                       "<li>zobacz też <a href=\"OR0_DO_5_%1\">wzór wypowiedzenia umowy o pracę</a> i "
                       "<a href=\"OR0_SL_%1\">hasło: stosunek pracy</a>.</li>\r\n"
                       "</ul>\r\n");

    QString slide;
    // The size is checked before a section is added, so the last one carries the slide past
    // 100,000 characters and no element is cut in half.
    for (int section = 1; slide.size() < 100 * 1000; ++section) {
        slide += QStringLiteral("<h2>Rozdział %1. Czas pracy a wynagrodzenie</h2>\r\n").arg(section);
        // Sections differ in their numbers: the first cites articles 130 and 152, the second 131
        // and 153.
        slide += paragraph.arg(129 + section);
        slide += table.arg(section % 4 + 1);
        slide += paragraph.arg(151 + section);
        // Padded to two digits: section 3 names rys_03.png.
        slide += picture.arg(section, 2, 10, QLatin1Char('0'));
        slide += list.arg(section);
    }
    return slide;
}

} // namespace

int main(int argc, char *argv[])
{
    // An argument that is not a number reads as 0 and is raised to 1, so there is at least one
    // sample to take the median of.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 301;
    const QString slide = largeSlide();
    // A stem shared by many of the slide's words (praca, pracy, pracownik), which gives the search
    // hits in every section.
    const QString phrase = QStringLiteral("prac");
    const QString folder = QStringLiteral("/opt/kolva/dane/praktyk/");

    kolva::PageComposer composer;
    composer.start();
    // Untimed compositions come first, so that one-time costs of the first calls stay out of the
    // samples.
    for (int i = 0; i < 20; ++i)
        composer.composeSlidePage(slide, phrase, folder);

    QVector<double> micros;
    micros.reserve(runs);
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        composer.composeSlidePage(slide, phrase, folder);
        micros.append(clock.nsecsElapsed() / 1000.0);
    }
    std::sort(micros.begin(), micros.end());

    // The counts below describe the last composition; its lines are joined after the timing, so
    // the joining is not measured.
    const QString page = kolva::joinLines(composer.pageLines);
    // The source slide has neither span tags nor nbsp entities, so what is counted here was added
    // on the way to the page.
    std::printf("slide of %lld characters in %lld lines, %lld highlighted hits, %lld bound one-letter words\n",
                static_cast<long long>(slide.size()), static_cast<long long>(composer.bodyLines.size()),
                static_cast<long long>(page.count(QLatin1String("<span>"))),
                static_cast<long long>(page.count(QLatin1String("&nbsp;"))));
    // The samples are sorted, so the two ends are the fastest and the slowest; of 301 samples the
    // median is the one at index 150.
    std::printf("median of %d: %.0f us per composition (fastest %.0f us, slowest %.0f us)\n", runs,
                micros.at(micros.size() / 2), micros.first(), micros.last());
    return 0;
}
