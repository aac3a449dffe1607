# The browser edition's build settings (emscripten), and the page-facing link of the game.

# The game reports bad data and failed files by exceptions, which emscripten leaves off by
# default (a throw would abort the page).
set(BV_WEB_EXCEPTIONS "-fexceptions" CACHE STRING "How exceptions are built for the browser")
add_compile_options(${BV_WEB_EXCEPTIONS})
# clang 14 takes the coroutines from std::experimental, and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${BV_WEB_EXCEPTIONS})
# What the browser toolchain's C++ library lacks, given in its own terms (see the headers).
include_directories(BEFORE ${CMAKE_CURRENT_LIST_DIR}/include)

# The asset folder the page gets: the browser build packs its own copy, whose long sounds are
# made smaller for the download (scripts/web.sh).
set(BV_WEB_ASSETS "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "The asset folder packed for the page")

# Links `target` as the page's script: brimvault.js, brimvault.wasm and brimvault.data (the
# asset folder, which the page's file system shows at /assets, where the game looks for it).
function(bv_web_site target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${BV_WEB_ASSETS}@/assets"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMAXIMUM_MEMORY=536870912
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_bv_web_state,_bv_web_locate,_bv_web_set_hidden,_bv_web_restart_frames,_bv_web_back"
    "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,addRunDependency,removeRunDependency")
  # The packed assets are part of the link: an edited level table or picture relinks.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${BV_WEB_ASSETS}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()
