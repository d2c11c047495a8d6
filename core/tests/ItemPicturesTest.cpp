// The pictures of the two image lists: their number and size, which are empty,
// and that no two drawn pictures look alike. A strip of both lists is kept with
// the screenshots for a person to look at.

#include <core/ItemPictures.h>

#include <tests/support/Screenshot.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace {

// Renders the icons of both lists as 16 by 16 ARGB images and compares their pixels. The first two
// tests hand a list and the indexes expected to be empty to expectDrawnAndDistinct, which uses
// imageOf and blank. The last test paints both lists into one saved picture. Converting to a
// single format matters, because images of different formats compare unequal even when they look
// alike.
QImage imageOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// One pixel with an alpha above 0 makes a picture count as drawn, however faint it is. An image of
// size 0 by 0 is blank too, since the loops never run.
bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

void expectDrawnAndDistinct(const std::vector<QIcon>& pictures, const std::set<int>& empty) {
    std::vector<QImage> drawn;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage image = imageOf(pictures[i]);
        EXPECT_EQ(image.size(), QSize(16, 16));
        // Works in both directions: a drawn picture at an index listed in empty fails just as a
        // blank one at an unlisted index does.
        EXPECT_EQ(blank(image), empty.count(static_cast<int>(i)) == 1);
        if (blank(image))
            continue;
        // Blank pictures never get here; otherwise the state pictures 0, 15 and 18 would be
        // reported as looking alike.
        for (std::size_t j = 0; j < drawn.size(); ++j)
            EXPECT_NE(image, drawn[j]) << "looks like an earlier picture";
        drawn.push_back(image);
    }
}

TEST(ItemPicturesTest, FiftySixIconsOfWhichOnlyTheFirstIsEmpty) {
    const std::vector<QIcon> icons = core::itemIcons();
    ASSERT_EQ(icons.size(), 56u);
    expectDrawnAndDistinct(icons, {0});
}

TEST(ItemPicturesTest, NineteenStatePicturesWithThreeEmptyOnes) {
    const std::vector<QIcon> states = core::crudPictures();
    ASSERT_EQ(states.size(), 19u);
    expectDrawnAndDistinct(states, {0, 15, 18});
}

TEST(ItemPicturesTest, AStripOfBothListsIsKept) {
    const std::vector<QIcon> icons = core::itemIcons();
    const std::vector<QIcon> states = core::crudPictures();
    // Cells are 20 wide, a picture of 16 with 2 free on both sides, so 56 icons need 1120. The
    // second row starts at 24 and ends at 40, within the height of 44.
    QPixmap strip(static_cast<int>(icons.size()) * 20, 44);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i].paint(&painter, QRect(static_cast<int>(i) * 20 + 2, 2, 16, 16));
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i].paint(&painter, QRect(static_cast<int>(i) * 20 + 2, 24, 16, 16));
    painter.end();
    EXPECT_TRUE(strip.save(QString::fromStdString(testsupport::screenshotFile("ItemPictures.png"))));
}

} // namespace
