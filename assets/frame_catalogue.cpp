/*
 * Holds the constant tables that describe nine image sheets: the name and size of each frame, a
 * fixed position for a few, and for each sheet its dimensions, trim flag and packing rules. The
 * frame tables feed kSheets, and frameCatalogue() is the single way out. A frame's number is its
 * place in its table counted from 1, so rows must stay sorted: a "declined_icon@2x" added to sheet
 * 8 would become 2 and push "in_progress_icon@2x" to 3. Names repeat between sheets with other
 * sizes, as "list_down@2x" is 32 by 32 in sheet 3 and 60 by 51 in sheet 4, so a name identifies a
 * frame only together with its sheet.
 */
#include "assets/frame_catalogue.hpp"

namespace assets {
namespace {

// Each sheet's frames by number (the comment), which is the byte order of
// the names, so upper-case names come first. Sizes are in content units.
// Frames with a position keep it; the packer places the rest.

// Sheet 1. The common chrome: header and title bars, back, cancel, done, edit, skip and update
// buttons, the sign-in box and buttons, the wait overlay's box and spinner, the error images.
constexpr CatalogueFrame kSheet1[] = {
    {"back_btn_down@2x", 9, 16},                       // 1
    {"back_btn_up@2x",   9, 16},                       // 2
    {"back_down@2x",     59, 51},                      // 3
    {"back_up@2x",       59, 51},                      // 4
    {"cancel_down@2x",   73, 51},                      // 5
    {"cancel_up@2x",     73, 51},                      // 6
    {"done_down@2x",     60, 51},                      // 7
    {"done_up@2x",       60, 51},                      // 8
    {"edit_down@2x",     55, 51},                      // 9
    {"edit_up@2x",       55, 51},                      // 10
    {"error@2x",         314, 54},                     // 11
    {"error_sign@2x",    17, 12},                      // 12
    {"forgot_down@2x",   125, 34},                     // 13
    {"forgot_up@2x",     125, 34},                     // 14
    {"gold_T_00010",     150, 17},                     // 15
    {"header_keel@2x",   420, 38, Position{2, 2}},     // 16
    {"hire_down@2x",     134, 46},                     // 17
    {"hire_up@2x",       134, 46},                     // 18
    {"info_box@2x",      289, 43},                     // 19
    {"loading_00000",    21, 25, Position{448, 229}},  // 20
    {"loading_00001",    21, 25},                      // 21
    {"loading_00002",    21, 25},                      // 22
    {"loading_00003",    21, 25},                      // 23
    {"loading_00004",    21, 25},                      // 24
    {"loading_00005",    21, 25},                      // 25
    {"loading_00006",    21, 25},                      // 26
    {"loading_00007",    21, 25},                      // 27
    {"name_box@2x",      315, 98},                     // 28
    {"register_box@2x",  125, 61},                     // 29
    {"serve_down@2x",    134, 46},                     // 30
    {"serve_up@2x",      134, 46},                     // 31
    {"sign_in_box@2x",   315, 98},                     // 32
    {"sign_in_down@2x",  125, 34},                     // 33
    {"sign_in_up@2x",    125, 34},                     // 34
    {"signout_down@2x",  81, 51},                      // 35
    {"signout_up@2x",    81, 51},                      // 36
    {"skip_down@2x",     55, 51},                      // 37
    {"skip_up@2x",       55, 51},                      // 38
    {"title@2x",         420, 26, Position{2, 43}},    // 39
    {"update_down@2x",   71, 51},                      // 40
    {"update_up@2x",     71, 51},                      // 41
};

// Sheet 2. Assignment-type switches and icons, the cancelled stamp, submit buttons, the
// cancellation-policy button, entry boxes of the sign-up forms, document rows.
constexpr CatalogueFrame kSheet2[] = {
    {"access_icon@2x",              71, 15},   // 1
    {"assignment_access_down@2x",   79, 92},   // 2
    {"assignment_access_up@2x",     79, 92},   // 3
    {"assignment_event_down@2x",    79, 92},   // 4
    {"assignment_event_up@2x",      79, 92},   // 5
    {"assignment_private_down@2x",  79, 92},   // 6
    {"assignment_private_up@2x",    79, 92},   // 7
    {"assignment_property_down@2x", 79, 92},   // 8
    {"assignment_property_up@2x",   79, 92},   // 9
    {"bar_icon@2x",                 71, 15},   // 10
    {"cancellation_btn_down@2x",    175, 26},  // 11
    {"cancellation_btn_up@2x",      175, 26},  // 12
    {"cancelled@2x",                211, 75},  // 13
    {"document_box_down@2x",        314, 52},  // 14
    {"document_box_up@2x",          314, 52},  // 15
    {"email_pass_thin_box@2x",      314, 68},  // 16
    {"event_icon@2x",               71, 15},   // 17
    {"message_sent@2x",             72, 83},   // 18
    {"mobile_thin_box@2x",          314, 34},  // 19
    {"name_thin_box@2x",            314, 68},  // 20
    {"private_icon@2x",             71, 15},   // 21
    {"property_icon@2x",            71, 15},   // 22
    {"submit_corner_down@2x",       60, 51},   // 23
    {"submit_corner_up@2x",         60, 51},   // 24
    {"submit_down@2x",              307, 35},  // 25
    {"submit_up@2x",                307, 35},  // 26
};

// Sheet 3. Side menu (name box, option rows, menu icons), the menu button, avatar frames, segmented
// switches, the duration slider, the new-event button.
constexpr CatalogueFrame kSheet3[] = {
    {"avatar_frame@2x",            83, 97},    // 1
    {"avatar_frame_small@2x",      41, 48},    // 2
    {"back_btn_down@2x",           32, 32},    // 3
    {"back_btn_up@2x",             32, 32},    // 4
    {"blank",                      16, 16},    // 5
    {"find_location_box@2x",       315, 34},   // 6
    {"icon_accepted_down@2x",      18, 18},    // 7
    {"icon_accepted_up@2x",        18, 18},    // 8
    {"icon_attach_down@2x",        18, 18},    // 9
    {"icon_attach_up@2x",          18, 18},    // 10
    {"icon_details_down@2x",       18, 18},    // 11
    {"icon_details_up@2x",         18, 18},    // 12
    {"icon_event_down@2x",         18, 18},    // 13
    {"icon_event_up@2x",           18, 18},    // 14
    {"icon_info_down@2x",          18, 18},    // 15
    {"icon_info_up@2x",            18, 18},    // 16
    {"icon_logout_down@2x",        18, 18},    // 17
    {"icon_logout_up@2x",          18, 18},    // 18
    {"icon_payment_down@2x",       18, 18},    // 19
    {"icon_payment_up@2x",         18, 18},    // 20
    {"icon_pin_down@2x",           18, 18},    // 21
    {"icon_pin_up@2x",             18, 18},    // 22
    {"icon_promo_down@2x",         18, 18},    // 23
    {"icon_promo_up@2x",           18, 18},    // 24
    {"icon_support_down@2x",       18, 18},    // 25
    {"icon_support_up@2x",         18, 18},    // 26
    {"info_down@2x",               35, 35},    // 27
    {"info_up@2x",                 35, 35},    // 28
    {"left_segment@2x",            103, 26},   // 29
    {"left_segment_s@2x",          103, 26},   // 30
    {"list_down@2x",               32, 32},    // 31
    {"list_up@2x",                 32, 32},    // 32
    {"location_address_box@2x",    315, 52},   // 33
    {"location_box@2x",            315, 35},   // 34
    {"menu_down@2x",               59, 51},    // 35
    {"menu_up@2x",                 59, 51},    // 36
    {"middle_segment@2x",          103, 26},   // 37
    {"middle_segment_s@2x",        103, 26},   // 38
    {"new_event_down@2x",          307, 35},   // 39
    {"new_event_up@2x",            307, 35},   // 40
    {"right_segment@2x",           103, 26},   // 41
    {"right_segment_s@2x",         103, 26},   // 42
    {"search_icon@2x",             18, 18},    // 43
    {"segment_divider",            1, 26},     // 44
    {"set_options_down@2x",        152, 30},   // 45
    {"set_options_up@2x",          152, 30},   // 46
    {"sidemenu_namebox@2x",        315, 36},   // 47
    {"sidemenu_option_pressed@2x", 344, 39},   // 48
    {"sidemenu_option_up@2x",      344, 39},   // 49
    {"slider@2x",                  38, 44},    // 50
    {"slider_footer@2x",           420, 103},  // 51
};

// Sheet 4. Job answers (accept, decline), reload, empty-list and pending images, the hired icon,
// the logo, the picker wheel, the long cancel button.
constexpr CatalogueFrame kSheet4[] = {
    {"HVX_logo_305x388",         77, 97},    // 1
    {"accept_down@2x",           152, 29},   // 2
    {"accept_up@2x",             152, 29},   // 3
    {"agent_pending@2x",         144, 166},  // 4
    {"black_box@2x",             314, 34},   // 5
    {"cam_switch_down@2x",       25, 22},    // 6
    {"cam_switch_up@2x",         25, 22},    // 7
    {"cancel__long_btn_down@2x", 307, 35},   // 8
    {"cancel__long_btn_up@2x",   307, 35},   // 9
    {"decline_down@2x",          152, 29},   // 10
    {"decline_up@2x",            152, 29},   // 11
    {"divider@2x",               307, 1},    // 12
    {"hired_icon@2x",            35, 35},    // 13
    {"list_down@2x",             60, 51},    // 14
    {"list_up@2x",               60, 51},    // 15
    {"no_jobs@2x",               144, 166},  // 16
    {"reload_down@2x",           59, 51},    // 17
    {"reload_up@2x",             59, 51},    // 18
    {"wheel_bg@2x",              80, 56},    // 19
    {"wheel_top@2x",             320, 222},  // 20
};

// Sheet 5. Attire switches, the picker wheel, the empty-promotions image, small cancel and edit
// buttons, the long update button.
constexpr CatalogueFrame kSheet5[] = {
    {"black_box@2x",              314, 34},   // 1
    {"cancel_small_btn_down@2x",  152, 29},   // 2
    {"cancel_small_btn_up@2x",    152, 29},   // 3
    {"clothing_polo_down@2x",     79, 92},    // 4
    {"clothing_polo_up@2x",       79, 92},    // 5
    {"clothing_provided_down@2x", 79, 92},    // 6
    {"clothing_provided_up@2x",   79, 92},    // 7
    {"clothing_shirt_down@2x",    79, 92},    // 8
    {"clothing_shirt_up@2x",      79, 92},    // 9
    {"clothing_suit_down@2x",     79, 92},    // 10
    {"clothing_suit_up@2x",       79, 92},    // 11
    {"divider@2x",                307, 1},    // 12
    {"editl_small_btn_down@2x",   152, 29},   // 13
    {"editl_small_btn_up@2x",     152, 29},   // 14
    {"no_promotions@2x",          144, 166},  // 15
    {"update_btn_down@2x",        307, 35},   // 16
    {"update_btn_up@2x",          307, 35},   // 17
    {"wheel_bg@2x",               80, 56},    // 18
    {"wheel_top@2x",              320, 222},  // 19
};

// Sheet 6. Event card boxes, rating stars and icon, the terms and privacy buttons, the add-card
// button, rate-per-hour boxes.
constexpr CatalogueFrame kSheet6[] = {
    {"addcard__long_btn_down@2x", 309, 36},                     // 1
    {"addcard__long_btn_up@2x",   309, 36},                     // 2
    {"divider@2x",                309, 2},                      // 3
    {"document_box@2x",           316, 53},                     // 4
    {"event_armed_box@2x",        316, 84},                     // 5
    {"event_executive_box@2x",    316, 84},                     // 6
    {"event_guard_box@2x",        316, 84, Position{0, 54}},    // 7
    {"location_address_box@2x",   316, 53},                     // 8
    {"no_new_ratings@2x",         146, 167},                    // 9
    {"privacy_btn_down@2x",       177, 27},                     // 10
    {"privacy_btn_up@2x",         177, 27},                     // 11
    {"rate_icon@2x",              94, 19},                      // 12
    {"rph_box@2x",                79, 30},                      // 13
    {"rph_box_line@2x",           86, 107},                     // 14
    {"rph_line@2x",               35, 70},                      // 15
    {"star_1@2x",                 27, 26},                      // 16
    {"star_2@2x",                 27, 26},                      // 17
    {"star_3@2x",                 27, 26, Position{231, 139}},  // 18
    {"terms_btn_down@2x",         177, 27},                     // 19
    {"terms_btn_up@2x",           177, 27},                     // 20
};

// Sheet 7. Questionnaire and document screens: radio switches, page dots, next and previous, okay,
// retry and cancel buttons, place-order button, placeholders, the thank-you image.
constexpr CatalogueFrame kSheet7[] = {
    {"add_down@2x",           35, 35},    // 1
    {"add_up@2x",             35, 35},    // 2
    {"back_down@2x",          59, 51},    // 3
    {"back_up@2x",            59, 51},    // 4
    {"begin_box_down@2x",     315, 35},   // 5
    {"begin_box_up@2x",       315, 35},   // 6
    {"cancel_btn_down@2x",    233, 35},   // 7
    {"cancel_btn_up@2x",      233, 35},   // 8
    {"docs_box_down@2x",      315, 35},   // 9
    {"docs_box_up@2x",        315, 35},   // 10
    {"document_box@2x",       314, 52},   // 11
    {"document_image@2x",     46, 46},    // 12
    {"done_down@2x",          60, 51},    // 13
    {"done_up@2x",            60, 51},    // 14
    {"dot_down@2x",           6, 7},      // 15
    {"dot_up@2x",             6, 7},      // 16
    {"edit_down@2x",          55, 51},    // 17
    {"edit_up@2x",            55, 51},    // 18
    {"icon_next_down@2x",     38, 38},    // 19
    {"icon_next_up@2x",       38, 38},    // 20
    {"icon_previous_down@2x", 38, 38},    // 21
    {"icon_previous_up@2x",   38, 38},    // 22
    {"okay_down@2x",          233, 35},   // 23
    {"okay_up@2x",            233, 35},   // 24
    {"photo_down@2x",         35, 35},    // 25
    {"photo_up@2x",           35, 35},    // 26
    {"place_order_down@2x",   307, 35},   // 27
    {"place_order_up@2x",     307, 35},   // 28
    {"placeholder_badge@2x",  46, 46},    // 29
    {"placeholder_doc@2x",    46, 46},    // 30
    {"placeholder_pic@2x",    46, 46},    // 31
    {"radio_down@2x",         100, 28},   // 32
    {"radio_up@2x",           100, 28},   // 33
    {"retry_down@2x",         233, 35},   // 34
    {"retry_up@2x",           233, 35},   // 35
    {"signout_down@2x",       81, 51},    // 36
    {"signout_up@2x",         81, 51},    // 37
    {"thank_you@2x",          144, 166},  // 38
};

// Sheet 8. The accepted-jobs empty image and two status icons.
constexpr CatalogueFrame kSheet8[] = {
    {"completed_icon@2x",   94, 19},                    // 1
    {"in_progress_icon@2x", 94, 19},                    // 2
    {"no_job_accepted@2x",  146, 167, Position{0, 0}},  // 3
};

// Sheet 9. Gender switches, the client and guard sign-up boxes, the password-reset box, the
// currently-unavailable image.
constexpr CatalogueFrame kSheet9[] = {
    {"currently_unavailable@2x",      144, 166},  // 1
    {"forgot_box@2x",                 314, 49},   // 2
    {"gender_either_down@2x",         105, 36},   // 3
    {"gender_either_up@2x",           105, 36},   // 4
    {"gender_female_down@2x",         105, 36},   // 5
    {"gender_female_up@2x",           105, 36},   // 6
    {"gender_male_down@2x",           105, 36},   // 7
    {"gender_male_up@2x",             105, 36},   // 8
    {"signup_longbox_client_down@2x", 300, 50},   // 9
    {"signup_longbox_client_up@2x",   300, 50},   // 10
    {"signup_longbox_guard_down@2x",  300, 50},   // 11
    {"signup_longbox_guard_up@2x",    300, 50},   // 12
};

// Shared by the seven sheets other than 6 and 8, so a change here affects the layout of all seven
// at once. Both values are in content units, like the frame sizes. The margin agrees with the
// fixed frames of sheet 1: "header_keel@2x" sits at 2, 2 and "title@2x" also starts at x 2. Those
// positions are written out in the table and do not follow from this value, so a new margin would
// leave them where they are.
constexpr PackRules kPacked{.margin = 2, .spacing = 2};
// Sheets 6 and 8 start at the image's corner.
constexpr PackRules kFromCorner{.margin = 0, .spacing = 2};

// Number, content width and height, trim fields, packing, frames.
constexpr SheetCatalogue kSheets[] = {
    {1, 512, 512, false, kPacked, kSheet1},
    {2, 512, 512, false, kPacked, kSheet2},
    {3, 512, 512, false, kPacked, kSheet3},
    {4, 512, 512, false, kPacked, kSheet4},
    {5, 512, 512, false, kPacked, kSheet5},
    {6, 512, 512, true, kFromCorner, kSheet6},
    {7, 512, 512, false, kPacked, kSheet7},
    {8, 256, 256, true, kFromCorner, kSheet8},
    {9, 512, 512, false, kPacked, kSheet9},
};

}  // namespace

// Returns a view of the constant table, not a copy: it stays valid for the whole run, the caller
// frees nothing, and the data needs no set-up at run time, so it can be read even while other
// globals are being initialised. The rows stand in order of sheet number without gaps, so sheet 6
// is at index 5; a row added out of order would break that relation. The span takes its length
// from the array, so a new row in kSheets is included without any change here.
std::span<const SheetCatalogue> frameCatalogue() { return kSheets; }

}  // namespace assets
