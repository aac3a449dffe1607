#pragma once
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace bv {

/// `text` with its lines broken so that none prints wider than `maxPixels` in `font`, where it
/// can be: at spaces (the space goes), or between two characters of a script written without
/// spaces (Chinese, Japanese), though never before a closing mark such as "。" or "！" nor
/// after an opening one, nor inside a word in katakana. The text's own line breaks stay; a word wider than `maxPixels` alone
/// stays whole on a line of its own. `maxPixels` of 0 or less, or no font: the text as it is.
std::string WrapText(TTF_Font* font, std::string_view text, int maxPixels);

}  // namespace bv
