// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/MandatePdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Lays a mandate form out on A4 pages and returns the PDF's bytes. mandatePdf walks through the
// form from title to handwritten boxes and gives each part to PageWriter, which keeps one cursor,
// `y_`, in dots from the top margin. A block measures its text, asks room() for the height, draws
// at `y_` and moves it down. Since room() may begin a new page and reset the cursor, it has to
// come before the block's first drawing call.
constexpr int dotsPerInch = 300;

// Converts to whole dots: mm(3) is 3 * 300 / 25.4 = 35.4, rounded to 35, and mm(0.2) gives a pen 2
// dots wide.
int mm(double millimetres) { return qRound(millimetres * dotsPerInch / 25.4); }

QString fromText(const std::string& text) { return QString::fromStdString(text); }

// Writes the form down the page, from the top margin, onto a new page when one is full.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, QPainter& painter)
        : writer_(writer), painter_(painter), width_(writer.width()), height_(writer.height()) {}

    void title(const QString& text) {
        paragraph(text, font(14, true), Qt::AlignHCenter);
        space(6);
    }

    void heading(const QString& text) {
        space(3);
        paragraph(text, font(11, true), Qt::AlignLeft);
        painter_.setPen(QPen(Qt::black, mm(0.2)));
        // paragraph() has moved the cursor below the text, so the rule runs right under it, on the
        // same page.
        painter_.drawLine(0, y_, width_, y_);
        space(2);
    }

    // The label in the left column, the value beside it, or a rule to write on.
    void field(const QString& label, const QString& value) {
        // Multiplied before dividing, to keep the integer result close: a width of 2008 dots gives
        // a label column of 803.
        const int labelWidth = width_ * 2 / 5;
        const int valueLeft = labelWidth + mm(3);
        const QRect labelArea = measure(label, font(9, false), labelWidth);
        // A space stands in for an empty value, so that the row is still measured with a line of
        // the value's font.
        const QRect valueArea = measure(value.isEmpty() ? QStringLiteral(" ") : value,
                                        font(10.5, false), width_ - valueLeft);
        // The taller side sets the row, so a label wrapped over two lines does not run into the
        // next field.
        const int rowHeight = std::max(labelArea.height(), valueArea.height());
        room(rowHeight + mm(2));
        // Measuring left the value's font on the painter, so the label's has to be set again.
        painter_.setFont(font(9, false));
        painter_.setPen(Qt::darkGray);
        painter_.drawText(QRect(0, y_, labelWidth, rowHeight), Qt::TextWordWrap, label);
        painter_.setFont(font(10.5, false));
        painter_.setPen(Qt::black);
        if (value.isEmpty()) {
            painter_.setPen(QPen(Qt::gray, mm(0.2)));
            painter_.drawLine(valueLeft, y_ + rowHeight, width_, y_ + rowHeight);
        } else {
            painter_.drawText(QRect(valueLeft, y_, width_ - valueLeft, rowHeight), Qt::TextWordWrap,
                              value);
        }
        y_ += rowHeight + mm(2);
    }

    void wording(const QString& text) {
        space(3);
        const int padding = mm(3);
        // Measured at the width it is drawn in, without the padding; at another width the lines
        // would break differently and the frame would not fit them.
        const QRect area = measure(text, font(9, false), width_ - 2 * padding);
        room(area.height() + 2 * padding);
        painter_.setPen(QPen(Qt::gray, mm(0.2)));
        painter_.drawRect(0, y_, width_, area.height() + 2 * padding);
        painter_.setPen(Qt::black);
        painter_.setFont(font(9, false));
        painter_.drawText(QRect(padding, y_ + padding, width_ - 2 * padding, area.height()),
                          Qt::TextWordWrap | Qt::AlignJustify, text);
        y_ += area.height() + 2 * padding;
        space(4);
    }

    // A label over a box to write in.
    void box(const QString& label, double heightMm) {
        const QRect labelArea = measure(label, font(9, false), width_);
        // Asks for label and box together, so that a page break cannot part them; the 3 mm also
        // cover the 1 mm gap between the two.
        room(labelArea.height() + mm(heightMm) + mm(3));
        painter_.setFont(font(9, false));
        painter_.setPen(Qt::darkGray);
        painter_.drawText(QRect(0, y_, width_, labelArea.height()), Qt::TextWordWrap, label);
        y_ += labelArea.height() + mm(1);
        painter_.setPen(QPen(Qt::gray, mm(0.2)));
        painter_.drawRect(0, y_, width_, mm(heightMm));
        y_ += mm(heightMm) + mm(3);
    }

private:
    // Starts from the painter's current font and so keeps its family; size, weight and style
    // strategy are replaced.
    QFont font(double points, bool bold) const {
        QFont font = painter_.font();
        font.setPointSizeF(points);
        font.setBold(bold);
        // No ligatures: the PDF's text reads back letter by letter ("fi", not "ﬁ"), so that a
        // search or a copy of it finds what was written.
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }

    // Leaves `font` set on the painter, and paragraph() relies on that when it draws.
    QRect measure(const QString& text, const QFont& font, int width) {
        painter_.setFont(font);
        return painter_.boundingRect(QRect(0, 0, width, height_), Qt::TextWordWrap, text);
    }

    void paragraph(const QString& text, const QFont& font, int alignment) {
        const QRect area = measure(text, font, width_);
        room(area.height());
        painter_.setPen(Qt::black);
        painter_.drawText(QRect(0, y_, width_, area.height()), Qt::TextWordWrap | alignment, text);
        y_ += area.height();
    }

    // Does not look at the page's end: a gap that runs past it is followed by a new page at the
    // next room() call.
    void space(double millimetres) { y_ += mm(millimetres); }

    // Starts a new page unless this much still fits on this one.
    void room(int needed) {
        // At the top of a page no break is made, so a block taller than a page does not leave a
        // blank one before it.
        if (y_ > 0 && y_ + needed > height_) {
            writer_.newPage();
            y_ = 0;
        }
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    const int width_;
    const int height_;
    int y_ = 0;
};

}  // namespace

QByteArray mandatePdf(const MandateForm& form) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer before `bytes` is returned, since
        // the PDF is only complete once painting has ended.
        QPdfWriter writer(&buffer);
        // Layout and resolution come before the PageWriter, which reads the page's width and
        // height once, when it is built.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
        writer.setResolution(dotsPerInch);
        writer.setTitle(fromText(form.title));
        writer.setCreator(QStringLiteral("Centro"));
        QPainter painter(&writer);
        PageWriter page(writer, painter);
        page.title(fromText(form.title));
        for (const MandateForm::Section& section : form.sections) {
            // A section without a heading runs on from the lines before it, with no rule between
            // them.
            if (!section.heading.empty()) page.heading(fromText(section.heading));
            for (const MandateForm::Line& line : section.lines)
                page.field(fromText(line.label), fromText(line.value));
        }
        page.wording(fromText(form.wording));
        // Three entries get boxes of 9, 9 and 28 mm; a single entry gets the 28 mm one.
        for (std::size_t i = 0; i < form.handwritten.size(); ++i) {
            // The last one, the signature, gets the larger box.
            page.box(fromText(form.handwritten[i]), i + 1 == form.handwritten.size() ? 28 : 9);
        }
    }
    return bytes;
}
