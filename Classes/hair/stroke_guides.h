// Stroke guides of the five hair styles and the sprite places of their hair pictures, in design points (y
// up). The hair scenes place their checkpoints, corridor and arrows from these rows; the asset generator
// draws the hair pictures around the same points and checks the hit-area sizes against them. Plain data,
// no dependencies beyond the standard library, so that both the game and the host tools include it.
#pragma once

#include <optional>
#include <span>

namespace solvane::guides {

// Describes in constant tables where each combing stroke runs and which guide is shown for it.
// kStyles gathers for each style spans over its strokes, hair places, pictures and targets; the
// spans stay valid because the arrays have static storage. Strokes 1 to 9 lie apart in
// kCommonStrokes and come before a style's own. Rows are to be applied in order, as an absent
// value carries over from before: a row moved, removed or read alone can change the guides after
// it.
struct Pt {
    double x;
    double y;
};

// An absent value keeps what the guide had before.
inline constexpr std::nullopt_t keep = std::nullopt;

enum class Arrow { Down, Left };

// The visible guide of a stroke: which arrow, where, and what the placement sets; the other arrow is
// moved away. Mirrored is the horizontal flip, upside down the vertical one, scale a factor of the mean
// base scale.
struct ArrowPlace {
    Arrow arrow;
    Pt at;
    // In style 1 stroke 17 turns the arrow to 50 and stroke 19 sets 0 explicitly; with keep there
    // the arrow would stay at 50.
    std::optional<double> rotation;
    // Every Left row sets it and every Down row leaves it absent. A new Left row without it would
    // take over the flip the guide had before.
    std::optional<bool> mirrored;
    // Only strokes 11 and 13 of style 3 set it, both to true.
    std::optional<bool> upsideDown;
    // Style 1 halves the arrow for strokes 11 and 13 and returns to 1 at stroke 15; without that 1
    // the arrow would stay at half size.
    std::optional<double> scale;
};

// One stroke: start, middle and end checkpoints, the corridor's centre, rotation and uniform scale, and
// the arrow. An absent corridor rotation or scale keeps the value of the stroke before; an absent scale at
// the start means the set-up scale (0.8 across the corridor's length, 1 across its width).
struct Stroke {
    // Odd in all the tables and rising by 2: 1 to 9 in the common rows, then 11 onwards in each
    // style.
    int number;
    // Their order gives the direction: common stroke 1 falls from y 473 to 335, while stroke 11 of
    // style 3 climbs from 403 to 535.
    Pt start, mid, end;
    // Cannot be derived from the checkpoints: in style 5 stroke 11 has its middle at (158, 432)
    // but its corridor centre at (192, 402). Moving a stroke means changing both.
    Pt corridor;
    // Common stroke 1 sets -90 and strokes 3 to 9 keep it. Stroke 11 of style 3 keeps it as well,
    // so that row depends on the common ones.
    std::optional<double> rotation;
    // Set only in style 3: 0.5 at stroke 13 and 0.6 from stroke 15, which stroke 23 takes over.
    // Being uniform, it replaces both set-up factors with the same number.
    std::optional<double> scale;
    ArrowPlace arrow;
};

// Where the hair sprite stands from a picture on: pictures from `firstPicture` (named `pictureName`) on
// use `place`.
struct HairPlace {
    // A picture belongs to the last row whose number is not above its own, so rows stand in rising
    // order and the first starts at 1. In style 4 picture 14 uses the first row, picture 16 the
    // row that starts at 15.
    int firstPicture;
    // Has to agree with firstPicture: the number at the end of the file name is the same one.
    const char* pictureName;
    Pt place;
};

struct StyleGuides {
    int style;
    std::span<const Stroke> strokes; // strokes 11 on; strokes 1 to 9 are common
    std::span<const HairPlace> places;
    std::span<const int> pictures;   // the picture numbers that exist
    // Bare points without sizes, in a list that also holds places of placed items; a row does not
    // tell which of the two it is.
    std::span<const Pt> dropTargets; // band, clip and decoration targets the hair must show
};

using enum Arrow;

// clang-format off
inline constexpr Stroke kCommonStrokes[] = {
  {1, {224, 473}, {224, 409}, {224, 335}, {224, 406}, -90, keep,
   {Down, {230, 400}, 30, keep, keep, keep}},
  {3, {318, 479}, {318, 409}, {318, 335}, {322, 412}, keep, keep,
   {Down, {324, 410}, keep, keep, keep, keep}},
  {5, {386, 471}, {386, 401}, {386, 335}, {389, 404}, keep, keep,
   {Down, {392, 402}, keep, keep, keep, keep}},
  {7, {496, 476}, {496, 408}, {503, 341}, {499, 408}, keep, keep,
   {Down, {501, 407}, keep, keep, keep, keep}},
  {9, {559, 462}, {561, 396}, {563, 328}, {562, 393}, keep, keep,
   {Down, {564, 392}, keep, keep, keep, keep}},
};

// Strokes 11 and 13 are short and meet near (235, 515) from the left and the right, and the
// arrow's mirroring changes with them. Style 4 begins with a copy of these two rows, so a change
// here does not reach it.
inline constexpr Stroke kStyle1Strokes[] = {
  {11, {207, 563}, {211, 532}, {235, 515}, {210, 527}, -120, keep,
   {Left, {224, 534}, keep, true, keep, 0.5}},
  {13, {265, 563}, {261, 531}, {236, 513}, {264, 532}, -50, keep,
   {Left, {249, 536}, keep, false, keep, 0.5}},
  {15, {155, 728}, {157, 668}, {211, 630}, {179, 671}, -115, keep,
   {Left, {187, 674}, keep, true, keep, 1}},
  {17, {231, 529}, {175, 489}, {114, 508}, {170, 505}, -15, keep,
   {Left, {168, 516}, 50, false, keep, 1}},
  {19, {148, 473}, {148, 410}, {203, 372}, {164, 421}, -125, keep,
   {Left, {179, 416}, 0, true, keep, 1}},
  {21, {227, 473}, {223, 401}, {171, 370}, {201, 410}, -50, keep,
   {Left, {197, 415}, 0, false, keep, 1}},
  {23, {210, 390}, {193, 324}, {228, 271}, {213, 324}, -105, keep,
   {Left, {220, 325}, 20, true, keep, 1}},
  {25, {244, 359}, {257, 289}, {212, 244}, {237, 300}, -75, keep,
   {Left, {228, 296}, -15, false, keep, 1}},
  {27, {334, 619}, {392, 651}, {450, 623}, {399, 635}, 3, keep,
   {Left, {397, 621}, -120, false, keep, 1}},
};

// Each row sets the arrow's rotation and none sets its scale, so the arrows keep the size they
// had. From stroke 29 on the corridor alternates between -95 and -120 and the arrow between Left
// and Down.
inline constexpr Stroke kStyle2Strokes[] = {
  {11, {435, 730}, {391, 690}, {336, 642}, {384, 686}, -40, keep,
   {Down, {386, 683}, 80, keep, keep, keep}},
  {13, {200, 718}, {244, 682}, {311, 700}, {256, 699}, 10, keep,
   {Left, {262, 707}, -50, true, keep, keep}},
  {15, {529, 727}, {525, 663}, {467, 623}, {507, 670}, -65, keep,
   {Left, {498, 673}, 0, false, keep, keep}},
  {17, {410, 685}, {416, 619}, {468, 583}, {429, 630}, 65, keep,
   {Left, {443, 631}, 0, true, keep, keep}},
  {19, {453, 688}, {463, 624}, {413, 575}, {443, 627}, -65, keep,
   {Left, {433, 628}, -10, false, keep, keep}},
  {21, {344, 679}, {336, 611}, {386, 566}, {355, 616}, 70, keep,
   {Left, {365, 618}, 10, true, keep, keep}},
  {23, {314, 510}, {322, 444}, {269, 398}, {299, 444}, -65, keep,
   {Left, {292, 450}, -10, false, keep, keep}},
  {25, {287, 792}, {249, 754}, {193, 702}, {234, 745}, -40, keep,
   {Down, {237, 742}, 80, keep, keep, keep}},
  {27, {292, 717}, {250, 676}, {200, 628}, {242, 669}, -40, keep,
   {Down, {243, 669}, 80, keep, keep, keep}},
  {29, {401, 818}, {370, 757}, {400, 697}, {381, 751}, -95, keep,
   {Left, {400, 752}, 30, true, keep, keep}},
  {31, {471, 724}, {500, 675}, {541, 616}, {505, 667}, -120, keep,
   {Down, {511, 664}, 0, keep, keep, keep}},
  {33, {337, 805}, {306, 749}, {335, 688}, {324, 736}, -95, keep,
   {Left, {337, 742}, 30, true, keep, keep}},
  {35, {435, 679}, {465, 629}, {503, 571}, {470, 622}, -120, keep,
   {Down, {474, 621}, 0, keep, keep, keep}},
  {37, {263, 775}, {235, 714}, {264, 657}, {252, 704}, -95, keep,
   {Left, {264, 712}, 30, true, keep, keep}},
  {39, {387, 636}, {418, 585}, {457, 526}, {424, 577}, -120, keep,
   {Down, {426, 578}, 0, keep, keep, keep}},
  {41, {201, 742}, {168, 688}, {199, 629}, {186, 680}, -95, keep,
   {Left, {200, 680}, 30, true, keep, keep}},
  {43, {353, 618}, {384, 568}, {425, 507}, {395, 555}, -120, keep,
   {Down, {392, 561}, 0, keep, keep, keep}},
  {45, {150, 719}, {119, 657}, {151, 601}, {136, 654}, -95, keep,
   {Left, {150, 655}, 30, true, keep, keep}},
  {47, {310, 568}, {341, 523}, {380, 463}, {344, 510}, -120, keep,
   {Down, {349, 513}, 0, keep, keep, keep}},
};

// Stroke 11 is drawn upwards, hence the Down arrow turned upside down. Stroke 13 runs level at y
// 651 over only 72 units, with rotation 0 and the corridor cut to 0.5.
inline constexpr Stroke kStyle3Strokes[] = {
  {11, {378, 403}, {375, 462}, {374, 535}, {375, 473}, keep, keep,
   {Down, {377, 478}, -35, keep, true, keep}},
  {13, {246, 651}, {275, 651}, {318, 651}, {283, 648}, 0, 0.5,
   {Down, {284, 650}, 60, keep, true, 0.6}},
  {15, {314, 631}, {368, 609}, {426, 647}, {375, 627}, -10, 0.6,
   {Left, {377, 641}, -70, true, keep, 1}},
  {17, {371, 694}, {350, 636}, {389, 574}, {368, 626}, -100, 0.6,
   {Left, {380, 631}, 20, true, keep, 1}},
  {19, {378, 763}, {397, 694}, {357, 646}, {380, 695}, -78, 0.6,
   {Left, {367, 699}, -20, false, keep, 1}},
  {21, {355, 864}, {336, 802}, {376, 747}, {352, 804}, 78, 0.6,
   {Left, {367, 801}, 20, true, keep, 1}},
  {23, {307, 736}, {358, 766}, {421, 738}, {367, 751}, 2, keep,
   {Left, {370, 737}, -120, false, keep, 1}},
};

// Stroke 17 turns the Left arrow to -10 and strokes 19 to 25 keep that, so changing it there
// changes all of them.
inline constexpr Stroke kStyle4Strokes[] = {
  {11, {207, 563}, {211, 532}, {235, 515}, {210, 527}, -120, keep,
   {Left, {224, 534}, keep, true, keep, 0.5}},
  {13, {265, 563}, {261, 531}, {236, 513}, {264, 532}, -50, keep,
   {Left, {249, 536}, keep, false, keep, 0.5}},
  {15, {269, 734}, {271, 667}, {328, 628}, {289, 668}, -115, keep,
   {Left, {301, 676}, keep, true, keep, 1}},
  {17, {294, 581}, {302, 515}, {252, 468}, {282, 510}, -70, keep,
   {Left, {273, 521}, -10, false, keep, 1}},
  {19, {497, 630}, {494, 603}, {464, 588}, {460, 581}, -50, keep,
   {Left, {481, 610}, keep, false, keep, 0.5}},
  {21, {446, 673}, {452, 641}, {478, 624}, {479, 609}, -120, keep,
   {Left, {465, 647}, keep, true, keep, 0.5}},
  {23, {421, 694}, {425, 626}, {478, 591}, {443, 624}, -120, keep,
   {Left, {452, 638}, keep, true, keep, 1}},
  {25, {471, 558}, {472, 494}, {412, 454}, {452, 499}, -65, keep,
   {Left, {441, 502}, keep, false, keep, 1}},
  {27, {184, 591}, {228, 558}, {286, 513}, {243, 543}, 40, keep,
   {Down, {242, 550}, -20, keep, keep, keep}},
  {29, {389, 457}, {387, 391}, {328, 354}, {370, 394}, -55, keep,
   {Left, {358, 401}, keep, false, keep, keep}},
  {31, {315, 421}, {318, 353}, {374, 315}, {336, 354}, 60, keep,
   {Left, {347, 365}, keep, true, keep, keep}},
  {33, {397, 313}, {393, 245}, {337, 208}, {381, 258}, -57, keep,
   {Left, {367, 258}, keep, false, keep, keep}},
  {35, {333, 307}, {335, 240}, {389, 204}, {353, 240}, 60, keep,
   {Left, {364, 251}, keep, true, keep, keep}},
};

// Stroke 25 sets rotation 0 and scale 1 for the arrow, and the rows after it lean on this: 27
// repeats only the rotation, and from 29 on both are kept.
inline constexpr Stroke kStyle5Strokes[] = {
  {11, {157, 463}, {158, 432}, {187, 412}, {192, 402}, 50, keep,
   {Left, {174, 436}, keep, true, keep, 0.5}},
  {13, {193, 548}, {195, 518}, {223, 497}, {232, 486}, 50, keep,
   {Left, {211, 521}, keep, true, keep, 0.5}},
  {15, {251, 749}, {253, 683}, {309, 646}, {270, 685}, -115, keep,
   {Left, {283, 692}, keep, true, keep, 1}},
  {17, {292, 706}, {288, 637}, {230, 600}, {266, 635}, 115, keep,
   {Left, {261, 649}, keep, false, keep, 1}},
  {19, {323, 688}, {323, 618}, {382, 580}, {342, 618}, -118, keep,
   {Left, {354, 628}, keep, true, keep, 1}},
  {21, {528, 659}, {527, 624}, {499, 609}, {492, 597}, -50, keep,
   {Left, {513, 632}, keep, false, keep, 0.5}},
  {23, {509, 609}, {511, 578}, {478, 556}, {473, 550}, -50, keep,
   {Left, {494, 582}, keep, false, keep, 0.5}},
  {25, {504, 730}, {504, 662}, {442, 622}, {488, 667}, -59, keep,
   {Left, {475, 671}, 0, false, keep, 1}},
  {27, {442, 688}, {450, 615}, {501, 583}, {461, 624}, 59, keep,
   {Left, {473, 633}, 0, true, keep, keep}},
  {29, {441, 699}, {441, 631}, {383, 590}, {425, 629}, -61, keep,
   {Left, {410, 639}, keep, false, keep, keep}},
  {31, {281, 627}, {282, 563}, {342, 523}, {301, 564}, 61, keep,
   {Left, {313, 571}, keep, true, keep, keep}},
  {33, {476, 640}, {477, 576}, {416, 534}, {458, 576}, -61, keep,
   {Left, {446, 581}, keep, false, keep, keep}},
  {35, {235, 574}, {238, 505}, {291, 472}, {254, 512}, 67, keep,
   {Left, {266, 518}, keep, true, keep, keep}},
  {37, {507, 576}, {506, 510}, {444, 471}, {490, 513}, -59, keep,
   {Left, {475, 518}, keep, false, keep, keep}},
  {39, {224, 478}, {225, 411}, {282, 372}, {245, 408}, 61, keep,
   {Left, {256, 420}, keep, true, keep, keep}},
  {41, {517, 476}, {517, 413}, {458, 374}, {501, 415}, -61, keep,
   {Left, {487, 420}, keep, false, keep, keep}},
};

inline constexpr HairPlace kStyle1Places[] = {{1, "Hair_style1_1.png", {339, 477}}};
inline constexpr HairPlace kStyle2Places[] = {{1, "Hair_style2_1.png", {304, 551}}};
// From picture 7 on the sprite stands 10 further left and 121 lower than for pictures 1 to 6.
inline constexpr HairPlace kStyle3Places[] = {{1, "Hair_style3_1.png", {364, 779}}, {7, "Hair_style3_7.png", {354, 658}}};
inline constexpr HairPlace kStyle4Places[] = {{1, "Hair_style4_1.png", {373, 457}}, {15, "Hair_style4_15.png", {390, 447}}};
inline constexpr HairPlace kStyle5Places[] = {{1, "Hair_style5_1.png", {360, 472}}};

inline constexpr int kStyle1Pictures[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr int kStyle2Pictures[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                          14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
// There is no picture 15, so 14 is followed by 16; code that counts up by one would ask for a
// picture that does not exist.
inline constexpr int kStyle3Pictures[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
// Pictures 4 and 5 are absent here, as they are in style 5.
inline constexpr int kStyle4Pictures[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
inline constexpr int kStyle5Pictures[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

// Band, clip and decoration targets and the places of the placed items.
inline constexpr Pt kStyle1Targets[] = {{268, 323}, {275, 315}, {417, 435}, {402, 589}, {400, 581}, {462, 518},
                                        {471, 520}, {382, 633}, {391, 634}, {409, 455}, {422, 454}, {264, 473},
                                        {277, 475}, {378, 545}, {393, 547}};
inline constexpr Pt kStyle2Targets[] = {{495, 677}, {485, 678}, {462, 636}, {452, 633}, {405, 611}, {399, 617},
                                        {370, 572}, {365, 572}, {354, 523}, {344, 516}, {329, 543}, {332, 564}};
inline constexpr Pt kStyle3Targets[] = {{370, 742}, {367, 696}, {258, 713}, {357, 688}, {340, 690}, {333, 681},
                                        {446, 777}, {441, 775}, {257, 773}, {249, 767}, {329, 543}, {380, 545}};
inline constexpr Pt kStyle4Targets[] = {{365, 205}, {378, 188}, {310, 500}, {306, 500}, {363, 480}, {375, 480}};
inline constexpr Pt kStyle5Targets[] = {{375, 220}, {372, 222}, {363, 480}, {380, 545}};
// clang-format on

inline constexpr StyleGuides kStyles[] = {
    {1, kStyle1Strokes, kStyle1Places, kStyle1Pictures, kStyle1Targets},
    {2, kStyle2Strokes, kStyle2Places, kStyle2Pictures, kStyle2Targets},
    {3, kStyle3Strokes, kStyle3Places, kStyle3Pictures, kStyle3Targets},
    {4, kStyle4Strokes, kStyle4Places, kStyle4Pictures, kStyle4Targets},
    {5, kStyle5Strokes, kStyle5Places, kStyle5Pictures, kStyle5Targets},
};

} // namespace solvane::guides
