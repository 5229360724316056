// Stroke guides of the five hair styles and the sprite places of their hair pictures, in design points (y
// up). The hair pictures are drawn around these points and the hit-area sizes are checked against them
// (geometry.cpp).
#pragma once

#include <optional>
#include <span>

namespace artgen {

struct Pt {
    double x;
    double y;
};

// One stroke: start, middle and end checkpoints and the corridor's centre, rotation and uniform scale.
// An absent rotation or scale keeps the value of the stroke before; an absent scale at the start means
// the set-up scale (0.8 across the corridor's length, 1 across its width).
struct Stroke {
    int number;
    Pt start, mid, end;
    Pt corridor;
    std::optional<double> rotation;
    std::optional<double> scale;
};

// Where the hair sprite stands from a picture on: pictures from `firstPicture` on use `place`.
struct HairPlace {
    int firstPicture;
    Pt place;
};

struct StyleGuides {
    int style;
    std::span<const Stroke> strokes; // strokes 11 on; strokes 1 to 9 are common
    std::span<const HairPlace> places;
    std::span<const int> pictures;   // the picture numbers that exist
    std::span<const Pt> dropTargets; // band, clip and decoration targets the hair must show
};

// clang-format off
inline constexpr Stroke kCommonStrokes[] = {
  {1, {224, 473}, {224, 409}, {224, 335}, {224, 406}, -90, std::nullopt},
  {3, {318, 479}, {318, 409}, {318, 335}, {322, 412}, std::nullopt, std::nullopt},
  {5, {386, 471}, {386, 401}, {386, 335}, {389, 404}, std::nullopt, std::nullopt},
  {7, {496, 476}, {496, 408}, {503, 341}, {499, 408}, std::nullopt, std::nullopt},
  {9, {559, 462}, {561, 396}, {563, 328}, {562, 393}, std::nullopt, std::nullopt},
};

inline constexpr Stroke kStyle1Strokes[] = {
  {11, {207, 563}, {211, 532}, {235, 515}, {210, 527}, -120, std::nullopt},
  {13, {265, 563}, {261, 531}, {236, 513}, {264, 532}, -50, std::nullopt},
  {15, {155, 728}, {157, 668}, {211, 630}, {179, 671}, -115, std::nullopt},
  {17, {231, 529}, {175, 489}, {114, 508}, {170, 505}, -15, std::nullopt},
  {19, {148, 473}, {148, 410}, {203, 372}, {164, 421}, -125, std::nullopt},
  {21, {227, 473}, {223, 401}, {171, 370}, {201, 410}, -50, std::nullopt},
  {23, {210, 390}, {193, 324}, {228, 271}, {213, 324}, -105, std::nullopt},
  {25, {244, 359}, {257, 289}, {212, 244}, {237, 300}, -75, std::nullopt},
  {27, {334, 619}, {392, 651}, {450, 623}, {399, 635}, 3, std::nullopt},
};

inline constexpr Stroke kStyle2Strokes[] = {
  {11, {435, 730}, {391, 690}, {336, 642}, {384, 686}, -40, std::nullopt},
  {13, {200, 718}, {244, 682}, {311, 700}, {256, 699}, 10, std::nullopt},
  {15, {529, 727}, {525, 663}, {467, 623}, {507, 670}, -65, std::nullopt},
  {17, {410, 685}, {416, 619}, {468, 583}, {429, 630}, 65, std::nullopt},
  {19, {453, 688}, {463, 624}, {413, 575}, {443, 627}, -65, std::nullopt},
  {21, {344, 679}, {336, 611}, {386, 566}, {355, 616}, 70, std::nullopt},
  {23, {314, 510}, {322, 444}, {269, 398}, {299, 444}, -65, std::nullopt},
  {25, {287, 792}, {249, 754}, {193, 702}, {234, 745}, -40, std::nullopt},
  {27, {292, 717}, {250, 676}, {200, 628}, {242, 669}, -40, std::nullopt},
  {29, {401, 818}, {370, 757}, {400, 697}, {381, 751}, -95, std::nullopt},
  {31, {471, 724}, {500, 675}, {541, 616}, {505, 667}, -120, std::nullopt},
  {33, {337, 805}, {306, 749}, {335, 688}, {324, 736}, -95, std::nullopt},
  {35, {435, 679}, {465, 629}, {503, 571}, {470, 622}, -120, std::nullopt},
  {37, {263, 775}, {235, 714}, {264, 657}, {252, 704}, -95, std::nullopt},
  {39, {387, 636}, {418, 585}, {457, 526}, {424, 577}, -120, std::nullopt},
  {41, {201, 742}, {168, 688}, {199, 629}, {186, 680}, -95, std::nullopt},
  {43, {353, 618}, {384, 568}, {425, 507}, {395, 555}, -120, std::nullopt},
  {45, {150, 719}, {119, 657}, {151, 601}, {136, 654}, -95, std::nullopt},
  {47, {310, 568}, {341, 523}, {380, 463}, {344, 510}, -120, std::nullopt},
};

inline constexpr Stroke kStyle3Strokes[] = {
  {11, {378, 403}, {375, 462}, {374, 535}, {375, 473}, std::nullopt, std::nullopt},
  {13, {246, 651}, {275, 651}, {318, 651}, {283, 648}, 0, 0.5},
  {15, {314, 631}, {368, 609}, {426, 647}, {375, 627}, -10, 0.6},
  {17, {371, 694}, {350, 636}, {389, 574}, {368, 626}, -100, 0.6},
  {19, {378, 763}, {397, 694}, {357, 646}, {380, 695}, -78, 0.6},
  {21, {355, 864}, {336, 802}, {376, 747}, {352, 804}, 78, 0.6},
  {23, {307, 736}, {358, 766}, {421, 738}, {367, 751}, 2, std::nullopt},
};

inline constexpr Stroke kStyle4Strokes[] = {
  {11, {207, 563}, {211, 532}, {235, 515}, {210, 527}, -120, std::nullopt},
  {13, {265, 563}, {261, 531}, {236, 513}, {264, 532}, -50, std::nullopt},
  {15, {269, 734}, {271, 667}, {328, 628}, {289, 668}, -115, std::nullopt},
  {17, {294, 581}, {302, 515}, {252, 468}, {282, 510}, -70, std::nullopt},
  {19, {497, 630}, {494, 603}, {464, 588}, {460, 581}, -50, std::nullopt},
  {21, {446, 673}, {452, 641}, {478, 624}, {479, 609}, -120, std::nullopt},
  {23, {421, 694}, {425, 626}, {478, 591}, {443, 624}, -120, std::nullopt},
  {25, {471, 558}, {472, 494}, {412, 454}, {452, 499}, -65, std::nullopt},
  {27, {184, 591}, {228, 558}, {286, 513}, {243, 543}, 40, std::nullopt},
  {29, {389, 457}, {387, 391}, {328, 354}, {370, 394}, -55, std::nullopt},
  {31, {315, 421}, {318, 353}, {374, 315}, {336, 354}, 60, std::nullopt},
  {33, {397, 313}, {393, 245}, {337, 208}, {381, 258}, -57, std::nullopt},
  {35, {333, 307}, {335, 240}, {389, 204}, {353, 240}, 60, std::nullopt},
};

inline constexpr Stroke kStyle5Strokes[] = {
  {11, {157, 463}, {158, 432}, {187, 412}, {192, 402}, 50, std::nullopt},
  {13, {193, 548}, {195, 518}, {223, 497}, {232, 486}, 50, std::nullopt},
  {15, {251, 749}, {253, 683}, {309, 646}, {270, 685}, -115, std::nullopt},
  {17, {292, 706}, {288, 637}, {230, 600}, {266, 635}, 115, std::nullopt},
  {19, {323, 688}, {323, 618}, {382, 580}, {342, 618}, -118, std::nullopt},
  {21, {528, 659}, {527, 624}, {499, 609}, {492, 597}, -50, std::nullopt},
  {23, {509, 609}, {511, 578}, {478, 556}, {473, 550}, -50, std::nullopt},
  {25, {504, 730}, {504, 662}, {442, 622}, {488, 667}, -59, std::nullopt},
  {27, {442, 688}, {450, 615}, {501, 583}, {461, 624}, 59, std::nullopt},
  {29, {441, 699}, {441, 631}, {383, 590}, {425, 629}, -61, std::nullopt},
  {31, {281, 627}, {282, 563}, {342, 523}, {301, 564}, 61, std::nullopt},
  {33, {476, 640}, {477, 576}, {416, 534}, {458, 576}, -61, std::nullopt},
  {35, {235, 574}, {238, 505}, {291, 472}, {254, 512}, 67, std::nullopt},
  {37, {507, 576}, {506, 510}, {444, 471}, {490, 513}, -59, std::nullopt},
  {39, {224, 478}, {225, 411}, {282, 372}, {245, 408}, 61, std::nullopt},
  {41, {517, 476}, {517, 413}, {458, 374}, {501, 415}, -61, std::nullopt},
};

inline constexpr HairPlace kStyle1Places[] = {{1, {339, 477}}};
inline constexpr HairPlace kStyle2Places[] = {{1, {304, 551}}};
inline constexpr HairPlace kStyle3Places[] = {{1, {364, 779}}, {7, {354, 658}}};
inline constexpr HairPlace kStyle4Places[] = {{1, {373, 457}}, {15, {390, 447}}};
inline constexpr HairPlace kStyle5Places[] = {{1, {360, 472}}};

inline constexpr int kStyle1Pictures[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr int kStyle2Pictures[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                          14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
inline constexpr int kStyle3Pictures[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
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

} // namespace artgen
