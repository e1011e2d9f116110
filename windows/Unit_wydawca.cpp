/*
 * Builds an information window from the configuration: fixed text rows, web links and one e-mail
 * link, placed by pixel over the picture. A click on a link hands the label's own text to
 * openAddress(), so what is displayed is also what is opened.
 */
#include "Unit_wydawca.h"

#include "appcontext.h"
#include "linklabel.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace kolva {

namespace {

// The labels are placed with move() and not by a layout, so each takes its size from its text
// here, after the font is set.
QLabel *staticLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(13);
    label->setFont(f);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    return label;
}

} // namespace

TForm_Wydawca::TForm_Wydawca(AppContext &context, QWidget *parent)
    : InfoWindow(tr("Wydawca"), QStringLiteral(":/art/wydawca.png"), QSize(480, 479), context.seams.shell, parent)
{
    setObjectName(QStringLiteral("TForm_Wydawca"));
    const int textRows[] = {72, 94, 157, 181, 205};
    for (int i = 0; i < 5; ++i) {
        // value() yields an empty text when the configuration has fewer entries, so companyLabels
        // still gets its five labels.
        QLabel *label = staticLabel(context.config.publisherTexts.value(i), this);
        label->move(96, textRows[i]);
        companyLabels.append(label);
    }
    for (int i = 0; i < 4; ++i) {
        auto *label = new LinkLabel(context.config.publisherLinks.value(i), 13, false, this);
        label->setObjectName(QStringLiteral("LabelWww%1").arg(i + 1));
        label->move(96, 264 + 20 * i);
        connect(label, &LinkLabel::clicked, this, [this, label] { Label_Link_OnClick(label); });
        webLabels.append(label);
    }
    Label12 = staticLabel(tr("email:"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->move(96, 360);
    Label13 = new LinkLabel(context.config.publisherEmail, 13, true, this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->move(144, 360);
    connect(Label13, &LinkLabel::clicked, this, &TForm_Wydawca::Label_Email_OnClick);
    btnZamknij->setGeometry(144, 434, 193, 25);
}

void TForm_Wydawca::Label_Link_OnClick(LinkLabel *label)
{
    openAddress(label->text());
}

void TForm_Wydawca::Label_Email_OnClick()
{
    // QUrl does the escaping: the blank in the subject leaves here as %20.
    QUrl message;
    message.setScheme(QStringLiteral("mailto"));
    message.setPath(Label13->text());
    QUrlQuery subject;
    subject.addQueryItem(QStringLiteral("subject"), QStringLiteral("Program KOLVA"));
    message.setQuery(subject);
    openAddress(message.toString(QUrl::FullyEncoded));
}

} // namespace kolva
