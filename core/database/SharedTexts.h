#pragma once

#include <QSet>
#include <QString>

// Hands out one shared copy of each distinct text, so that texts repeated by thousands of tasks
// (the client, category and group ids) are held once, not once per task. The copies are
// ordinary implicitly shared strings: changing one task's text later detaches it from the others.
//
// Not for use from several threads at once: each thread that decodes rows keeps its own.
class SharedTexts {
public:
    // `text` itself the first time its value is seen, the copy handed out before after that.
    QString Shared(QString text);

private:
    QSet<QString> texts_;
};
