// Follows the default presentation of HTML elements that CSS 2.1 describes,
// trimmed to what the layout engine draws: there are no form controls, so
// input, button, select and textarea are plain inline boxes a page styles
// itself.
#include "MasterStyleSheet.h"

namespace wbk {

// This is a raw string, so the CSS needs no escaping, and MasterContext parses it once.
// Blockquote's side margins override the shared 1.12em margin set just before them, and the
// nested-list rule removes vertical margins from lists inside lists.
const char* const kMasterStyleSheet = R"CSS(
html { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
address, blockquote, body, center, dd, dir, div, dl, dt, fieldset, form, figure, figcaption,
frame, frameset, h1, h2, h3, h4, h5, h6, hr, menu, ol, p, pre, ul, header, footer, nav, section,
article, aside, main, details, summary, legend { display: block; }
li { display: list-item; }
table { display: table; border-spacing: 2px; border-collapse: separate; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
img { display: inline-block; }
span, a, b, i, u, s, em, strong, small, big, code, kbd, samp, var, tt, sub, sup, label, font, abbr,
cite, q, mark, input, button, select, textarea { display: inline; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; }
h2 { font-size: 1.5em; margin: .75em 0; }
h3 { font-size: 1.17em; margin: .83em 0; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1.12em 0; }
h5 { font-size: .83em; margin: 1.5em 0; }
h6 { font-size: .75em; margin: 1.67em 0; }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold; }
blockquote { margin-left: 40px; margin-right: 40px; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
hr { border: 1px inset; margin: .5em 0; }
ol, ul, dir, menu, dd { padding-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
center { text-align: center; }
)CSS";

litehtml::context& MasterContext()
{
    // The lambda runs once, on the first call, as C++ guarantees for a function-local static even
    // under concurrent first calls. The context is never deleted, so it stays valid through
    // program exit for anyone still using it.
    static litehtml::context* context = [] {
        auto* made = new litehtml::context();
        // Loading here means the sheet is parsed once for all callers of MasterContext.
        made->load_master_stylesheet(kMasterStyleSheet);
        return made;
    }();
    return *context;
}

} // namespace wbk
