/*
 * Builds the page model from a finished Tesseract recognition and works with it. pageTextOf walks
 * the result iterator word by word. It opens a Line whenever a text line begins and fills each
 * Word's text, box, confidence and spacing; symbolsOf copies the iterator to collect that word's
 * symbols. plainText renders the model as rows with blank rows between paragraphs. wholeWords
 * joins words the engine split without spaces, merging their boxes with unite.
 */
#include "PageText.h"
#include "Utf8.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

namespace reader {

Box unite(const Box& a, const Box& b)
{
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom) };
}

namespace {

// The symbols of the word the iterator stands at.
std::vector<Symbol> symbolsOf(const tesseract::ResultIterator& at)
{
    std::vector<Symbol> out;
    // A copy walks the symbols, so the caller's iterator stays on the word.
    tesseract::LTRResultIterator it(at);
    const auto symbol = tesseract::RIL_SYMBOL;
    do {
        if (it.Empty(symbol))
            continue;
        Symbol s;
        const std::unique_ptr<char[]> text(it.GetUTF8Text(symbol));
        s.text = text ? withPlainLatin(text.get()) : "";
        it.BoundingBox(symbol, &s.box.left, &s.box.top, &s.box.right, &s.box.bottom);
        s.confidence = it.Confidence(symbol);
        if (!s.text.empty())
            out.push_back(std::move(s));
    } while (!it.IsAtFinalElement(tesseract::RIL_WORD, symbol) && it.Next(symbol));
    return out;
}

}

PageText pageTextOf(tesseract::TessBaseAPI& api)
{
    PageText page;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    // With no iterator, when nothing was recognised, the page stays empty.
    if (!it)
        return page;
    const auto word = tesseract::RIL_WORD;
    do {
        if (it->Empty(word))
            continue;
        // The first word opens a line even if the iterator does not flag it as a line's start.
        if (page.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            Line line;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &line.box.left, &line.box.top, &line.box.right, &line.box.bottom);
            page.push_back(std::move(line));
        }
        Word w;
        const std::unique_ptr<char[]> text(it->GetUTF8Text(word));
        w.text = text ? withPlainLatin(text.get()) : "";
        it->BoundingBox(word, &w.box.left, &w.box.top, &w.box.right, &w.box.bottom);
        w.confidence = it->Confidence(word);
        w.spaceBefore = it->BlanksBeforeWord() > 0;
        w.symbols = symbolsOf(*it);
        Line& line = page.back();
        // The first word of a line is always marked as standing apart, so wholeWords never joins
        // it to anything before it.
        if (line.words.empty())
            w.spaceBefore = true;
        // This is set again on every word, so it ends with the value of the line's last word.
        line.endsParagraph = it->IsAtFinalElement(tesseract::RIL_PARA, word);
        if (!w.text.empty())
            line.words.push_back(std::move(w));
    } while (it->Next(word));
    // Lines whose every word had empty text are dropped.
    page.erase(std::remove_if(page.begin(), page.end(), [](const Line& l) { return l.words.empty(); }), page.end());
    return page;
}

std::string plainText(const PageText& page)
{
    std::string out;
    for (const Line& line : page) {
        for (size_t i = 0; i < line.words.size(); ++i) {
            if (i > 0 && line.words[i].spaceBefore)
                out += ' ';
            out += line.words[i].text;
        }
        out += '\n';
        // A paragraph's last line is followed by an empty row, e.g. "a b\n\n".
        if (line.endsParagraph)
            out += '\n';
    }
    return out;
}

std::vector<Word> wholeWords(const std::vector<Word>& words)
{
    std::vector<Word> out;
    std::vector<size_t> pieces;
    for (const Word& w : words) {
        // A leading word with no space before it still starts its own word, because out is empty.
        if (!out.empty() && !w.spaceBefore) {
            Word& last = out.back();
            last.text += w.text;
            last.symbols.insert(last.symbols.end(), w.symbols.begin(), w.symbols.end());
            last.box = unite(last.box, w.box);
            // This keeps a running mean. Pieces of 90 and 60 give 90 + (60 - 90) / 2 = 75; a third
            // piece of 30 gives 75 + (30 - 75) / 3 = 60, the mean of all three.
            const auto n = static_cast<float>(++pieces.back());
            last.confidence += (w.confidence - last.confidence) / n;
        } else {
            out.push_back(w);
            pieces.push_back(1);
        }
    }
    return out;
}

}
