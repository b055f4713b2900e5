#include "core/tasks/NoteHtmlBounds.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

bool IsNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u':' || c == u'_';
}

template <std::size_t N> bool OneOf(QStringView name, const std::array<QStringView, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [name](QStringView known) { return name.compare(known, Qt::CaseInsensitive) == 0; });
}

// Elements that never hold anything.
bool IsVoid(QStringView name) {
    static constexpr std::array<QStringView, 16> names = {
        u"br",   u"img",  u"hr",    u"meta",  u"link",   u"input", u"col",    u"wbr",
        u"area", u"base", u"embed", u"param", u"source", u"track", u"keygen", u"basefont"};
    return OneOf(name, names);
}

// Elements that start a block of their own in the document.
bool IsBlock(QStringView name) {
    static constexpr std::array<QStringView, 22> names = {
        u"p",  u"div", u"li", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6",    u"pre", u"blockquote",
        u"tr", u"td",  u"th", u"dt", u"dd", u"ul", u"ol", u"dl", u"table", u"hr",  u"center"};
    return OneOf(name, names);
}

// Elements whose content is raw text up to their end tag.
bool IsRawText(QStringView name) {
    static constexpr std::array<QStringView, 5> names = {u"script", u"style", u"title", u"textarea", u"xmp"};
    return OneOf(name, names);
}

// Elements that a new one of the same kind closes when left open ("<li>a<li>b").
bool ClosesItsKind(QStringView name) {
    static constexpr std::array<QStringView, 8> names = {u"p",  u"li", u"dt", u"dd",
                                                         u"tr", u"td", u"th", u"option"};
    return OneOf(name, names);
}

// Elements past which that closing does not look.
bool IsContainer(QStringView name) {
    static constexpr std::array<QStringView, 12> names = {u"table", u"tbody", u"thead",      u"tfoot",
                                                          u"ul",    u"ol",    u"dl",         u"body",
                                                          u"html",  u"div",   u"blockquote", u"select"};
    return OneOf(name, names);
}

class Measure {
public:
    Measure(QStringView html, const NoteHtmlBounds& bounds) : html_(html), bounds_(bounds) {}

    NoteHtmlFit Run() {
        qsizetype at = 0;
        while (at < html_.size() && fit_ == NoteHtmlFit::Within) {
            if (html_[at] == u'<' && at + 1 < html_.size()) {
                const qsizetype next = Tag(at);
                if (next > at) {
                    at = next;
                    continue;
                }
            }
            at = Text(at);
        }
        return fit_;
    }

private:
    // A piece of text from `at` up to the next tag that can start there.
    qsizetype Text(qsizetype at) {
        qsizetype end = html_.indexOf(u'<', at + 1);
        if (end < 0)
            end = html_.size();
        const QStringView text = html_.sliced(at, end - at);
        // A line feed or a character reference may become a paragraph break where white space
        // is kept.
        breaks_ += text.count(u'\n') + text.count(u"&#");
        CheckBlocks();
        AddRuns(1);
        return end;
    }

    // The tag at `at`; returns where the scan goes on, or `at` when this "<" is text.
    qsizetype Tag(qsizetype at) {
        const QStringView rest = html_.sliced(at);
        if (rest.startsWith(u"<!--"))
            return SkipPast(at + 4, u"-->");
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?"))
            return SkipPast(at + 2, u">");
        qsizetype pos = at + 1;
        const bool closing = html_[pos] == u'/';
        if (closing)
            ++pos;
        const qsizetype nameStart = pos;
        while (pos < html_.size() && IsNameChar(html_[pos]))
            ++pos;
        if (pos == nameStart)
            return at;
        const QStringView name = html_.sliced(nameStart, pos - nameStart);
        // The end of the tag, past quoted values that may hold ">".
        QChar quote;
        bool selfClosing = false;
        for (; pos < html_.size(); ++pos) {
            const QChar c = html_[pos];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                selfClosing = html_[pos - 1] == u'/';
                break;
            }
        }
        const qsizetype after = std::min(pos + 1, html_.size());
        if (closing) {
            Close(name);
            return after;
        }
        AddRuns(1);
        if (IsBlock(name)) {
            ++blockTags_;
            CheckBlocks();
        }
        if (IsVoid(name) || selfClosing)
            return after;
        if (IsRawText(name)) {
            const qsizetype end = html_.indexOf(u"</"_s + name.toString(), after, Qt::CaseInsensitive);
            return end < 0 ? html_.size() : SkipPast(end + 2, u">");
        }
        if (ClosesItsKind(name)) {
            for (qsizetype i = open_.size() - 1; i >= 0 && !IsContainer(open_[i]); --i) {
                if (name.compare(open_[i], Qt::CaseInsensitive) == 0) {
                    open_.resize(i);
                    break;
                }
            }
        }
        open_.append(name.toString().toLower());
        if (open_.size() > bounds_.maxDepth && fit_ == NoteHtmlFit::Within)
            fit_ = NoteHtmlFit::TooDeep;
        return after;
    }

    void Close(QStringView name) {
        for (qsizetype i = open_.size() - 1; i >= 0; --i) {
            if (name.compare(open_[i], Qt::CaseInsensitive) == 0) {
                open_.resize(i);
                return;
            }
        }
    }

    qsizetype SkipPast(qsizetype from, QStringView end) {
        const qsizetype found = html_.indexOf(end, from);
        return found < 0 ? html_.size() : found + end.size();
    }

    // Each block either has a tag of its own or follows a line break where white space is kept,
    // so the larger of the two counts is at least half the blocks.
    void CheckBlocks() {
        if (std::max(blockTags_, breaks_) > bounds_.maxBlocks && fit_ == NoteHtmlFit::Within)
            fit_ = NoteHtmlFit::TooManyBlocks;
    }

    void AddRuns(qsizetype count) {
        runs_ += count;
        if (runs_ > bounds_.maxRuns && fit_ == NoteHtmlFit::Within)
            fit_ = NoteHtmlFit::TooManyRuns;
    }

    QStringView html_;
    NoteHtmlBounds bounds_;
    QVarLengthArray<QString, 64> open_;
    qsizetype blockTags_ = 0;
    qsizetype breaks_ = 0;
    qsizetype runs_ = 0;
    NoteHtmlFit fit_ = NoteHtmlFit::Within;
};

} // namespace

NoteHtmlFit MeasureNoteHtml(QStringView html, const NoteHtmlBounds& bounds) {
    return Measure(html, bounds).Run();
}

qsizetype NotePlainTextBlocks(QStringView text) {
    return 1 + text.count(u'\n');
}
