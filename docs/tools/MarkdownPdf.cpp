// Turns one Markdown text of docs/ into a PDF with Qt's own Markdown reader
// and PDF writer, so the manuals need nothing the program does not already
// use. Pictures named in the text are read from PICTURE_FOLDER and scaled
// down to the width of the page.
//
//   MarkdownPdf INPUT.md OUTPUT.pdf TITLE PICTURE_FOLDER
//
// Any failure (a text or picture that cannot be read, a PDF that cannot be
// written) ends with status 1 and leaves no PDF behind.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The widest a picture is drawn, in the document's units (1/96 inch): the A4
// width less the page margins of 18 mm and the 2 cm that printing a document
// adds on each side.
constexpr double kTextWidth = (210.0 - 2 * 18.0 - 2 * 20.0) / 25.4 * 96.0;

int fail(const QString& message, const QString& output) {
    std::fprintf(stderr, "MarkdownPdf: %s\n", qPrintable(message));
    QFile::remove(output);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 5) {
        std::fprintf(stderr, "usage: MarkdownPdf INPUT.md OUTPUT.pdf TITLE PICTURE_FOLDER\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString title = QString::fromLocal8Bit(argv[3]);
    const QString pictures = QString::fromLocal8Bit(argv[4]);

    QFile source(input);
    if (!source.open(QIODevice::ReadOnly))
        return fail("cannot read " + input, output);
    const QString markdown = QString::fromUtf8(source.readAll());

    QTextDocument document;
    QFont font("DejaVu Sans");
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    document.setMetaInformation(QTextDocument::DocumentTitle, title);

    // Every picture is read here, so a missing one fails the build instead of
    // leaving an empty frame in the manual.
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                found.push_back({fragment.position(), fragment.length(),
                                 fragment.charFormat().toImageFormat()});
        }
    }
    for (Picture& picture : found) {
        const QString name = picture.format.name();
        const QImage image(pictures + "/" + name);
        if (image.isNull())
            return fail("cannot read the picture " + pictures + "/" + name, output);
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double width = std::min<double>(image.width(), kTextWidth);
        picture.format.setWidth(width);
        picture.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }

    const QString partial = output + ".part";
    {
        QPdfWriter writer(partial);
        writer.setTitle(title);
        writer.setCreator("Veltrane");
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
        document.print(&writer);
    }
    QFile::remove(output);
    if (QFileInfo(partial).size() == 0 || !QFile::rename(partial, output))
        return fail("cannot write " + output, partial);
    return 0;
}
