#!/usr/bin/env bash
# Compiles the libraries the browser build links for WebAssembly, from Debian's own source packages
# (`apt-get source`), into a cache folder under build/ named after the packages' versions and this script,
# so a second run, or a clean build/web, finds them ready. Prints the cache folder's path last.
#   tools/build-web-libs.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer bullet)

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v ccache >/dev/null && export EM_COMPILER_WRAPPER=ccache

# The versions apt would fetch today, and this script's own text, name the cache.
versions=$(apt-get source --print-uris -qq "${packages[@]}" | awk '{print $2}' | grep '\.dsc$' | sort)
if [ -z "$versions" ]; then
  echo "error: apt-get cannot list the source packages; run 'tools/install-deps.sh --web' first" >&2
  exit 1
fi
key=$( (echo "$versions"; cat "$0"; emcc --version | head -1) | sha256sum | cut -c1-16)
root=$PWD/build/web-libs
cache=$root/$key
prefix=$cache/prefix
if [ -f "$cache/done" ]; then
  echo "$cache"
  exit 0
fi

src=$root/src
mkdir -p "$src" "$prefix/include" "$prefix/lib"
for p in "${packages[@]}"; do
  if ! ls -d "$src/$p"-[0-9]* >/dev/null 2>&1; then
    (cd "$src" && apt-get source -qq "$p" >/dev/null 2>&1) || {
      echo "error: 'apt-get source $p' failed; run 'tools/install-deps.sh --web'" >&2
      exit 1
    }
  fi
done
dir() { ls -d "$src/$1"-[0-9]* | grep -v '\.\(dsc\|tar\)' | head -1; }

obj=$cache/obj
rm -rf "$obj"
mkdir -p "$obj"
flags=(-O2 -w)

# Compiles the C files given after `--` into lib$1.a with the flags given before it, $jobs at a time.
archive() {
  local name=$1
  shift
  local cflags=()
  while [ "$1" != "--" ]; do cflags+=("$1"); shift; done
  shift
  mkdir -p "$obj/$name"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f="{}"; o="$0/$(echo "$f" | tr / _).o"; emcc "$@" -c "$f" -o "$o"' "$obj/$name" "${flags[@]}" "${cflags[@]}"
  emar rcs "$prefix/lib/lib$name.a" "$obj/$name"/*.o
}

echo "Building the web libraries into $cache"

d=$(dir zlib)
archive z -- "$d"/{adler32,compress,crc32,deflate,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$d"/zlib.h "$d"/zconf.h "$prefix/include/"

d=$(dir libpng1.6)
cp "$d/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
archive png -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- \
  "$d"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$d"/png.h "$d"/pngconf.h "$prefix/include/"

# FreeType with PNG for the colour emoji font's bitmaps, without the optional compressors.
d=$(dir freetype)
mkdir -p "$obj/ftconfig/freetype/config"
sed -e 's|/\* #define FT_CONFIG_OPTION_USE_PNG \*/|#define FT_CONFIG_OPTION_USE_PNG|' \
  -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB|#define FT_CONFIG_OPTION_USE_ZLIB\n#define FT_CONFIG_OPTION_SYSTEM_ZLIB|' \
  "$d/include/freetype/config/ftoption.h" >"$obj/ftconfig/freetype/config/ftoption.h"
# Only the modules the game's fonts need: TrueType outlines and colour bitmaps (sfnt), CFF, hinting.
cat >"$obj/ftconfig/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
archive freetype -DFT2_BUILD_LIBRARY -I"$obj/ftconfig" -I"$d/include" -I"$prefix/include" -- \
  "$d"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftbitmap,ftglyph,ftmm,ftsynth,ftstroke,fttype1}.c \
  "$d"/src/{truetype/truetype,sfnt/sfnt,smooth/smooth,raster/raster,psnames/psnames,cff/cff,psaux/psaux,pshinter/pshinter,gzip/ftgzip,autofit/autofit}.c
cp -r "$d/include/ft2build.h" "$d/include/freetype" "$prefix/include/"
cp "$obj/ftconfig/freetype/config/"ftoption.h "$obj/ftconfig/freetype/config/"ftmodule.h "$prefix/include/freetype/config/"

# SDL2 through its own CMake build: static, no threads (they need cross-origin isolation headers).
d=$(dir libsdl2)
emcmake cmake -S "$d" -B "$obj/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DCMAKE_C_COMPILER_LAUNCHER="" >"$obj/sdl2.log" 2>&1 || { tail -30 "$obj/sdl2.log"; exit 1; }
cmake --build "$obj/sdl2" -j "$jobs" >>"$obj/sdl2.log" 2>&1 || { tail -30 "$obj/sdl2.log"; exit 1; }
cmake --install "$obj/sdl2" >>"$obj/sdl2.log" 2>&1

sdl=(-I"$prefix/include/SDL2" -I"$prefix/include")
d=$(dir libsdl2-ttf)
archive SDL2_ttf "${sdl[@]}" -- "$d/SDL_ttf.c"
cp "$d/SDL_ttf.h" "$prefix/include/SDL2/"

# Images: PNG through the bundled decoder, saved through the bundled writer.
d=$(dir libsdl2-image)
archive SDL2_image "${sdl[@]}" -DLOAD_PNG -DLOAD_BMP -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -- \
  "$d"/{IMG,IMG_png,IMG_bmp,IMG_stb,IMG_avif,IMG_gif,IMG_jpg,IMG_jxl,IMG_lbm,IMG_pcx,IMG_pnm,IMG_qoi,IMG_svg,IMG_tga,IMG_tif,IMG_webp,IMG_xcf,IMG_xpm,IMG_xv,IMG_xxx}.c
cp "$d/SDL_image.h" "$prefix/include/SDL2/"

# Sound: the game's clips are WAV files, so no music codec is built.
d=$(dir libsdl2-mixer)
archive SDL2_mixer "${sdl[@]}" -I"$d/src" -I"$d/src/codecs" -I"$d/include" -DMUSIC_WAV -- \
  "$d"/src/{mixer,music,utils,effect_position,effect_stereoreverse,effects_internal}.c \
  "$d"/src/codecs/{load_aiff,load_voc,music_wav,mp3utils}.c
cp "$d"/include/SDL_mixer.h "$prefix/include/SDL2/" 2>/dev/null || cp "$d"/SDL_mixer.h "$prefix/include/SDL2/"

# Bullet's three libraries, each compiled from the one source file that includes all of the library's others.
d=$(dir bullet)
mkdir -p "$obj/bullet"
for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
  echo "$d/src/$unit.cpp"
done | xargs -P "$jobs" -I{} sh -c 'emcc -O2 -w -I"$0" -c {} -o "$1/$(basename {} .cpp).o"' \
  "$d/src" "$obj/bullet"
emar rcs "$prefix/lib/libLinearMath.a" "$obj/bullet/btLinearMathAll.o"
emar rcs "$prefix/lib/libBulletCollision.a" "$obj/bullet/btBulletCollisionAll.o"
emar rcs "$prefix/lib/libBulletDynamics.a" "$obj/bullet/btBulletDynamicsAll.o"
mkdir -p "$prefix/include/bullet"
(cd "$d/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

rm -rf "$obj"
touch "$cache/done"
echo "$cache"
