#pragma once
// Every command id of the editor, named once. The ribbon, the quick-access bar, the menus, the
// accelerators and the context menus all send these ids, and the command table (CommandTable.h)
// has one entry per id. The values are fixed: profiles and documents do not store them, but the
// ribbon layout and the person-icon rules count on the numbers (an insert button's insert kind
// is its id minus 1610 or 1600, a person-icon option its id minus 9601 or 9636).
//
// This header sits in view/ so that every subsystem above it (properties, editors, search,
// output, frame) can name a command and register its handler.

namespace tessaro {

enum CommandId : int {
    // ---- files and the program ---------------------------------------------------------------
    kCmdFileNew = 57600,           // Ctrl+N
    kCmdFileOpen = 57601,          // Ctrl+O
    kCmdFileSave = 57603,          // Ctrl+S
    kCmdFileSaveAs = 57604,
    kCmdFilePrintDirect = 57608,   // quick print of the quick-access bar
    kCmdFilePrint = 352,           // Ctrl+P
    kCmdFileSaveAsMenu = 417,      // group button: the save-as list
    kCmdFileExportShow = 646,      // portable slideshow file
    kCmdFileSaveImage = 429,       // save the page as an image
    kCmdSettingsMenu = 418,        // group button: the settings list
    kCmdRecentFiles = 426,         // recent-file manager
    kCmdEnvironment = 427,         // environment settings
    kCmdAppAbout = 57664,
    kCmdAppExit = 57665,
    kCmdHelp = 310,

    // ---- panes, ribbon and styles ------------------------------------------------------------
    kCmdViewStatusBar = 59393,
    kCmdViewSearchPane = 354,
    kCmdViewPropertyPane = 355,
    kCmdViewPagePane = 410,
    kCmdPanesMenu = 32784,         // group button: the pane list
    kCmdSearchPaneLeft = 374,
    kCmdSearchPaneRight = 375,
    kCmdPropertyPaneLeft = 376,
    kCmdPropertyPaneRight = 377,
    kCmdShowMenu = 338,            // Ctrl+F1: ribbon panels shown or minimised
    kCmdStyleMenu = 32806,         // group button: the visual styles
    kCmdLookFirst = 205,           // visual styles 205..219
    kCmdLookBlue = 215,
    kCmdLookBlack = 216,
    kCmdLookSilver = 217,
    kCmdLookAqua = 218,
    kCmdLookWindows7 = 219,
    kCmdLookLast = 219,

    // ---- editing state -----------------------------------------------------------------------
    kCmdUndo = 336,                // Ctrl+Z
    kCmdRedo = 337,                // Ctrl+Y
    kCmdCancelMode = 704,          // Esc
    kCmdSelectAllText = 412,       // Ctrl+A in the in-place editor
    kCmdDspGuide = 698,            // F2: operation guide
    kCmdDspAnime = 699,            // F10: hover animation
    kCmdDspLink = 555,             // link icons
    kCmdLock = 557,                // locking on and off
    kCmdClearSearch = 461,         // forget the search hits
    kCmdDspRound = 550,            // rotation circles
    kCmdGridMenu = 678,            // grid button and its list
    kCmdGridNone = 679,
    kCmdGridCross = 680,
    kCmdGrid10 = 681,
    kCmdGrid40 = 682,
    kCmdGrid70 = 683,
    kCmdGrid100 = 684,
    kCmdGridInFront = 705,

    // ---- selection and deletion (the canvas's keys) ---------------------------------------------
    kCmdSelectAll = 347,           // Ctrl+A: every object and table of the page
    kCmdSelectAllNodes = 32840,    // Ctrl+E
    kCmdSelectAllArcs = 346,       // Ctrl+F
    kCmdSelectAllTables = 601,     // Ctrl+G
    kCmdSelectAllTextRects = 677,  // context menu: the separated text rectangles
    kCmdSelectObject = 716,        // text menu: the object instead of its text rectangle
    kCmdDelete = 32795,            // Delete
    kCmdDeleteText = 697,          // delete the texts of the selected text rectangles

    // ---- arranging the selection ---------------------------------------------------------------
    kCmdTextLeftTop = 553,
    kCmdTextOnly = 554,
    kCmdTextCentre = 556,
    kCmdTextSeparate = 432,
    kCmdToFront = 558,
    kCmdSwapPair = 559,
    kCmdToBack = 560,
    kCmdFixed = 433,
    kCmdRotateMenu = 551,          // group button: rotation and flips
    kCmdRotateZero = 561,
    kCmdRotate90 = 562,
    kCmdRotate180 = 563,
    kCmdRotate270 = 564,
    kCmdFlipH = 415,
    kCmdFlipV = 416,
    kCmdMakeArcStraight = 517,
    kCmdAlignMenu = 552,           // group button: alignment
    kCmdAlignLeft = 357,
    kCmdAlignRight = 358,
    kCmdAlignTop = 359,
    kCmdAlignBottom = 360,
    kCmdCentreV = 361,
    kCmdCentreH = 362,
    kCmdDistributeH = 363,
    kCmdDistributeV = 364,
    kCmdSameWidth = 365,
    kCmdSameHeight = 366,
    kCmdSameSize = 367,
    kCmdApplyFill = 462,           // node menu: the focused node's attributes to the other nodes
    kCmdApplyLine = 463,
    kCmdApplyKind = 464,
    kCmdApplyTextAttributes = 465,
    kCmdApplyAllButText = 32944,
    kCmdSaveObjectDefaults = 368,  // node and arc menus: "初期値にする"
    kCmdSaveTextDefaults = 460,    // text menu: "初期値にする"
    kCmdRotationCircle = 715,      // the menus' switch of the rotation circles (as 550)
    kCmdFitObjectsIntoPage = 466,  // view menu: objects reaching out of the page moved back in
    kCmdViewProperties = 340,      // view menu "プロパティ": the property pane shows the view

    // ---- texts of the selection ------------------------------------------------------------------
    kCmdBold = 315,                // Ctrl+B: bold on or off (objects, or the cell range)
    kCmdTextCentreH = 675,         // the text rectangle onto the object's vertical centre line
    kCmdTextCentreV = 676,         // ... onto its horizontal centre line
    kCmdFitToText = 714,           // Ctrl+M: the node box or the text rectangle fitted to the text

    // ---- pictures and arc ends -------------------------------------------------------------------
    kCmdClearTransparent = 481,
    kCmdSavePicture = 486,
    kCmdPictureActualSize = 700,
    kCmdSetTransparent = 480,      // the next press on the focused image node picks its see-through colour
    kCmdChangePicture = 540,       // another image file for the focused image node
    kCmdArcEndsHold = 350,         // copy the focused arc's end shapes
    kCmdArcEndsApply = 351,        // apply them to the selected arcs
    kCmdArcSelectStart = 371,
    kCmdArcSelectEnd = 372,
    kCmdArcSelectOtherEnd = 395,
    kCmdArcEndCopyToOther = 396,
    kCmdArcEndCopyFromOther = 397,
    kCmdArcEndSwap = 399,          // the focused arc
    kCmdArcEndSwapAll = 349,       // every arc of the page
    kCmdArcReverse = 703,
    // The object dialogs of the node, image and arc context menus. The text dialog's menu id
    // is the search pane's 327 (shown hit in front), so the table knows it by its own id.
    kCmdObjectDialog = 402,        // "プロパティ(&P)": size, position, angle and picture
    kCmdEditObjectText = 32990,    // "テキストの編集(&T)"

    // ---- slideshow -----------------------------------------------------------------------------
    kCmdShowStartMenu = 629,       // group button: the show starts
    kCmdShowStart = 632,
    kCmdShowFromCurrent = 633,
    kCmdRehearseTimed = 634,
    kCmdRehearseAuto = 635,
    kCmdShowAutoSettings = 630,
    kCmdShowSettings = 631,

    // ---- search pane -----------------------------------------------------------------------------
    // The pane's face button is 424 like the zoom console's "fit": the pane handles its own
    // button before anything reaches the main window, and the table's 424 stays zoom fit.
    kCmdToggleSearchMode = 424,
    kCmdSearch = 318,
    kCmdBulkReplace = 319,
    kCmdDictionaryReplace = 320,
    kCmdDictionaryManager = 321,
    // The result commands: the pane's toolbar acts on the list of the active tab, a list's
    // context menu on that list.
    kCmdShowCurrentHit = 324,
    kCmdShowNextHit = 325,
    kCmdShowPreviousHit = 326,
    kCmdShowHitInFront = 327,
    kCmdClearList = 328,
    kCmdClearAllLists = 329,

    // ---- zoom (the zoom console's menu and the view) -------------------------------------------
    kCmdToggleZoomConsole = 419,
    kCmdZoom100 = 420,
    kCmdZoom200 = 421,
    kCmdZoom300 = 422,
    kCmdZoom400 = 423,
    kCmdZoomFit = 424,
    kCmdZoomConsoleTopLeft = 425,
    kCmdZoom10 = 32938,
    kCmdZoom25 = 32939,
    kCmdZoom50 = 32940,

    // ---- insert modes --------------------------------------------------------------------------
    // Basic buttons: insert kind = id - 1610 (1610 itself is edit mode).
    kCmdEditMode = 1610,
    kCmdInsertBasicFirst = 1611,
    kCmdInsertBasicLast = 1680,
    // Block arrows: insert kind = id - 1600.
    kCmdInsertArrowFirst = 1701,
    kCmdInsertArrowLast = 1740,
    // Other objects: insert kind = id - 1600.
    kCmdInsertOtherFirst = 1801,
    kCmdInsertOtherLast = 1820,
    kCmdInsertImageIcons = 32846,  // image insertion on the person-icon page (insert kind 1)
    kCmdInsertPlus = 565,          // plus-object library
    kCmdPersonUpper = 642,         // person icons: insert kinds 2000, 2100, 2200
    kCmdPersonShoulders = 643,
    kCmdPersonHead = 644,

    // ---- tables and cells (the TABLE and CELL menus) -------------------------------------------
    kCmdEditCopy = 32792,          // Ctrl+C
    kCmdEditCut = 694,             // Ctrl+X
    kCmdEditPaste = 32786,         // Ctrl+V
    kCmdPasteHere = 434,           // the canvas menu's paste at the clicked point
    kCmdTableCopy = 597,
    kCmdTableCut = 695,
    kCmdTableDelete = 598,
    kCmdTableEqualWidths = 599,
    kCmdTableEqualHeights = 600,
    kCmdTableSelectAllCells = 628,
    kCmdTablesInFront = 674,
    kCmdCellMerge = 602,
    kCmdCellColumnLeft = 603,
    kCmdCellColumnRight = 672,
    kCmdCellRowAbove = 604,
    kCmdCellRowBelow = 673,
    kCmdCellDeleteColumns = 605,
    kCmdCellDeleteRows = 606,
    kCmdCellShowAllTexts = 607,
    kCmdCellCopyText = 691,
    kCmdCellCutText = 693,
    kCmdCellPasteText = 692,
    kCmdCellDeleteText = 696,

    // ---- the page list (its context menu and keys) ---------------------------------------------
    kCmdPagePaste = 341,           // paste a page at the right-clicked gap, or at the end
    kCmdPageAppend = 342,          // a new page at the end
    kCmdPageListBackColor = 343,   // background colour of the page list
    kCmdPageAddHere = 348,         // a new page at the right-clicked gap
    kCmdPagePasteBefore = 353,     // Ctrl+V: paste a page before the current page
    kCmdPageCentreHere = 431,      // the canvas centred on the clicked point of a thumbnail
    kCmdPageNext = 608,            // Ctrl+N in the page list
    kCmdPagePrevious = 609,        // Ctrl+P
    kCmdPageFirst = 610,           // Ctrl+Home
    kCmdPageLast = 611,            // Ctrl+End
    kCmdTransitionFirst = 647,     // slide transition of the current page, 647..654
    kCmdTransitionLast = 654,
    kCmdPageMoveHere = 701,        // the current page to the right-clicked gap
    kCmdPageListFrameColor = 702,  // frame colour of the current page in the page list
    // The page list's copy (Ctrl+C) and delete (Delete) have ids of their own: 346 and 347 are
    // the canvas's select-all commands, and one table holds every command.
    kCmdPageCopy = 33346,
    kCmdPageDelete = 33347,

    // ---- person-icon settings ------------------------------------------------------------------
    kCmdIconColourFirst = 901,     // IconCol = id - 901 (0..13)
    kCmdIconColourLast = 914,
    kCmdIconOptionFirst = 9601,    // IconOpt = id - 9601 (0..47)
    kCmdIconOptionLast = 9648,
    kCmdIconOptionMoreFirst = 9684,  // IconOpt = id - 9636 (48..55)
    kCmdIconOptionMoreLast = 9691,
    kCmdHeadSizeFirst = 871,       // HeadSize = id - 871 (0..4)
    kCmdHeadSizeLast = 875,
    kCmdManSizeFirst = 881,        // ManSize = id - 881
    kCmdManSizeLast = 885,
    kCmdFaceSizeFirst = 891,       // FaceSize = id - 891
    kCmdFaceSizeLast = 895,
};

}  // namespace tessaro
