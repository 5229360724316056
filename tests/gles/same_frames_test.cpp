// The GLES device draws what the software device draws: each case plays the game to a moment twice,
// once on each device from the same seed, and compares the two frames pixel by pixel within the
// tolerance of gles_support.h. Runs on Mesa's software GLES through an EGL pbuffer, no display.
#include "gles_support.h"

#include "core/particle_system.h"
#include "core/sprite.h"
#include "hair/hair_fixture.h"
#include "spa/spa_fixture.h"
#include "state/globals.h"

#include <functional>
#include <string>

using eng::Vec2;

namespace {

// A window smaller than the design: every picture is scaled, so the sampling is compared too.
constexpr int kWidth = 576, kHeight = 768;

class SameFrames;

struct Moment {
    const char* name;
    std::function<void(SameFrames&)> play;
    // A saved file to compare instead of the screen (in the writable directory).
    const char* savedPicture = nullptr;
    // Mostly turned pictures: the wider tolerance for them (gles_support.h).
    bool turned = false;
};

class SameFrames : public hairtest::HairFixture {
  protected:
    void TearDown() override {
        HairFixture::TearDown();
        gles_.reset();
    }

    // The moment played on one device; the screen (or the saved picture) afterwards.
    eng::Image frameOf(const Moment& m, bool onGles) {
        start(kWidth, kHeight);
        eng::ParticleSystem::restartSequences();
        gles_.reset();
        if (onGles) {
            gles_ = std::make_unique<glestest::GlesSession>(kWidth, kHeight);
            if (!gles_->ok()) return {};
            gles_->use();
        }
        m.play(*this);
        if (m.savedPicture)
            return testsupport::readPng(eng::FileUtils::instance().writablePath() + m.savedPicture);
        eng::Director::instance().drawScene();
        return eng::Director::instance().renderDevice()->readScreen();
    }

    void expectSame(const Moment& m) {
        SCOPED_TRACE(m.name);
        const eng::Image software = frameOf(m, false);
        const eng::Image gles = frameOf(m, true);
        ASSERT_FALSE(software.empty()) << "the software device drew nothing";
        ASSERT_FALSE(gles.empty()) << "no GLES frame (no EGL context on this machine?)";
        const glestest::Difference d = glestest::compare(software, gles);
        const bool within = m.turned ? d.withinTurnedTolerance() : d.withinTolerance();
        EXPECT_TRUE(within) << glestest::describe(d);
        if (!within) glestest::keepForLooking(software, gles, m.name);
        std::printf("%-28s %s\n", m.name, glestest::describe(d).c_str());
    }

    std::unique_ptr<glestest::GlesSession> gles_;

  public:
    // The fixture's steps, for the moments' table.
    using HairFixture::driver;
    using HairFixture::drop;
    using HairFixture::finger;
    using HairFixture::open;
    using HairFixture::scene;
    using HairFixture::openHair;
    using HairFixture::rubShampoo;
    using HairFixture::step;
    using HairFixture::stroke;
    using HairFixture::style1StrokesTo;
    eng::Sprite* spriteOf(const std::string& picture) const { return SceneFixture::sprite(picture, 0); }
    void tapAt(const eng::Node* n) { driver().tap(testsupport::centreOf(n)); }
    Finger strokeUnfinished() {
        Finger f = finger();
        f.press(startDot());
        f.moveAlong({midDot()});
        return f;
    }
};

// The spa with its panel in place, foam half rubbed on and the panel turned to page (1 to 4).
void spaOnPage(SameFrames& f, int page) {
    auto& s = f;
    s.open(solvane::SceneId::Spa);
    s.step(1.6f);
    auto finger = s.finger();
    finger.press(spatest::kSponge);
    for (int i = 0; i < 64; ++i) finger.moveTo(i % 2 == 0 ? spatest::kFaceA : spatest::kFaceB, 1);
    finger.release();
    s.step(0.3f);
    for (int p = 1; p < page; ++p) {
        s.finger().tap(spatest::kNextArrow);
        s.step(0.4f);
    }
}

void selectionIn(SameFrames& f, int language) {
    solvane::LanguageID = language;
    f.open(solvane::SceneId::Selection);
    f.step(2.0f);
}

void titleAtRest(SameFrames& f) {
    f.open(solvane::SceneId::Title);
    f.step(3.0f);
}

// The title's settings panel opened and the share button pressed: the saved picture is written.
void sharedPicture(SameFrames& f) {
    titleAtRest(f);
    auto item = [&f](int tag) -> eng::MenuItemImage* {
        for (auto* i : testsupport::nodesOf<eng::MenuItemImage>(f.scene()))
            if (i->tag() == tag) return i;
        return nullptr;
    };
    constexpr int kSettingsButton = 1000, kShareButton = 1003;
    f.tapAt(item(kSettingsButton));
    f.step(1.1f);
    f.tapAt(item(kShareButton));
    f.step(0.5f);
}

void hairWithFoam(SameFrames& f, int style) {
    f.openHair(style);
    f.rubShampoo(100).release();
    f.step(0.2f);
}

// Sprites turned, scaled and mirrored over a flat background, and a particle burst over them.
void turnedScaledAndBurst(SameFrames& f) {
    auto scene = eng::Scene::create();
    auto bg = eng::LayerColor::create({40, 90, 160, 255}, {float(kWidth), float(kHeight)});
    scene->addChild(bg);
    const struct {
        const char* picture;
        Vec2 at;
        float scaleX, scaleY, degrees;
        bool mirrored;
        uint8_t opacity;
    } sprites[] = {
        {"Hair_style1_1.png", {150, 560}, 0.45f, 0.45f, 0, false, 255},
        {"Hair_style1_1.png", {430, 560}, 0.6f, 0.4f, 30, false, 255},
        {"Spa_bg1.png", {150, 220}, 0.2f, 0.2f, -75, true, 200},
        {"play-button.png", {430, 220}, 1.7f, 1.7f, 12, false, 160},
    };
    for (const auto& s : sprites) {
        auto sprite = eng::Sprite::create(s.picture);
        sprite->setPosition(s.at);
        sprite->setScale(s.scaleX, s.scaleY);
        sprite->setRotation(s.degrees);
        sprite->setFlippedX(s.mirrored);
        sprite->setOpacity(s.opacity);
        scene->addChild(sprite);
    }
    auto burst = eng::ParticleSystem::create("pop.plist");
    if (burst) {
        burst->setPosition({kWidth * 0.5f, kHeight * 0.5f});
        scene->addChild(burst);
    }
    eng::Director::instance().runWithScene(scene);
    f.step(0.1f);
}

const Moment kMoments[] = {
    {"title at rest", titleAtRest},
    {"language popup",
     [](SameFrames& f) {
         titleAtRest(f);
         f.tapAt(f.spriteOf("multi_btn1.png"));
         f.step(1.0f);
     }},
    {"selection in Arabic", [](SameFrames& f) { selectionIn(f, 8); }},
    {"selection in Hindi", [](SameFrames& f) { selectionIn(f, 9); }},
    {"spa page 1, mask half done", [](SameFrames& f) { spaOnPage(f, 1); }},
    {"spa page 2, mask half done", [](SameFrames& f) { spaOnPage(f, 2); }},
    {"spa page 3, mask half done", [](SameFrames& f) { spaOnPage(f, 3); }},
    {"spa page 4, mask half done", [](SameFrames& f) { spaOnPage(f, 4); }},
    {"hair style 1 with foam", [](SameFrames& f) { hairWithFoam(f, 1); }},
    {"hair style 2 with foam", [](SameFrames& f) { hairWithFoam(f, 2); }},
    {"hair style 3 with foam", [](SameFrames& f) { hairWithFoam(f, 3); }},
    {"hair style 4 with foam", [](SameFrames& f) { hairWithFoam(f, 4); }},
    {"hair style 5 with foam", [](SameFrames& f) { hairWithFoam(f, 5); }},
    {"trace painting mid-stroke",
     [](SameFrames& f) {
         f.style1StrokesTo(1);
         f.strokeUnfinished();
     }},
    {"a clip",
     [](SameFrames& f) {
         f.style1StrokesTo(25);
         f.drop(hairtest::kRubberBand, {270, 325});
         f.drop(hairtest::kRubberBand, {419, 437});
         f.drop(hairtest::kRubber, {402, 589});
         f.stroke();
         f.step(0.6f);
         f.drop(hairtest::kHairPin, {464, 520});
     }},
    {"the share's saved picture", sharedPicture, "Image_Save.png"},
    {"a band",
     [](SameFrames& f) {
         f.style1StrokesTo(25);
         f.drop(hairtest::kRubberBand, {270, 325});
     }},
    {"turned and scaled sprites, a burst", turnedScaledAndBurst, nullptr, true},
};

} // namespace

TEST_F(SameFrames, EveryListedMomentLooksTheSameOnBothDevices) {
    for (const Moment& m : kMoments) expectSame(m);
}

// A context lost and made again in the middle of a play draws the frame it drew before: the pictures
// come back from their files, the targets (the foam's mask, the painting) with their pixels.
TEST_F(SameFrames, ALostContextMadeAgainDrawsTheSameFrame) {
    const Moment moments[] = {
        {"spa page 1, mask half done", [](SameFrames& f) { spaOnPage(f, 1); }},
        {"trace painting mid-stroke",
         [](SameFrames& f) {
             f.style1StrokesTo(1);
             f.strokeUnfinished();
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        const eng::Image before = frameOf(m, true);
        ASSERT_FALSE(before.empty()) << "no GLES frame (no EGL context on this machine?)";
        ASSERT_TRUE(gles_->egl()->recreate());
        log.clear();
        gles_->device()->reloadState();
        EXPECT_TRUE(log.contains("GLES device rebuilt on a new context"));
        eng::Director::instance().drawScene();
        const eng::Image after = gles_->device()->readScreen();
        const glestest::Difference d = glestest::compare(before, after, true);
        EXPECT_EQ(d.largest, 0) << glestest::describe(d);
        if (d.largest != 0) glestest::keepForLooking(before, after, m.name);
        // And the play goes on on the new context.
        step(0.5f);
        eng::Director::instance().drawScene();
        EXPECT_FALSE(log.contains("GL error"));
    }
}
