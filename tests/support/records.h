#pragma once

#include <QString>

namespace kolva::testing {

// Record-file lines for ContentFixture sources (the format of demo/README.md), one record each.

// A tree row: a topic group or presentation, a document group, a test group or test.
inline QString nodeRecord(int id, int parent, const char *type, int order, const char *name)
{
    return QString("@node\nid: %1\nparent: %2\ntype: %3\norder: %4\nname: %5\n\n")
        .arg(id)
        .arg(parent)
        .arg(QString::fromUtf8(type))
        .arg(order)
        .arg(QString::fromUtf8(name));
}

// An HTML slide of a presentation; its name is "S" and its ID.
inline QString slideRecord(int id, int topic, int order, const QString &html)
{
    return QString("@slide\nid: %1\ntopic: %2\norder: %3\ntype: HTML\nname: S%1\n---\n%4\n\n")
        .arg(id)
        .arg(topic)
        .arg(order)
        .arg(html);
}

inline QString documentRecord(int id, int group, int order, const char *name, const char *file, const char *preview,
                              const char *link)
{
    return QString("@document\nid: %1\ngroup: %2\norder: %3\nname: %4\nfile: %5\npreview: %6\nlink: %7\n\n")
        .arg(id)
        .arg(group)
        .arg(order)
        .arg(QString::fromUtf8(name), QString::fromUtf8(file), QString::fromUtf8(preview), QString::fromUtf8(link));
}

} // namespace kolva::testing
