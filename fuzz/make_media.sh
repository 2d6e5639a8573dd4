#!/usr/bin/env bash
# Makes the small, valid but unusual media files a player or modder may drop
# into item/: the loaders' tests play or show each one, and the fuzz targets
# start from them. Made with Debian's own tools (sox, oggenc, ImageMagick);
# the output is kept in fuzz/corpus/ so that neither the tests nor the fuzz
# runs need the tools. Every sound is a 441 Hz sine at half scale; every
# picture a 4 x 4 tile of one colour.
set -euo pipefail
cd "$(dirname "$0")/corpus"
convert=/usr/bin/convert  # the real ImageMagick, whatever else is on the PATH
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

sine() {  # sine RATE CHANNELS SECONDS OUT [sox output options...]
  local rate=$1 channels=$2 seconds=$3 out=$4
  shift 4
  sox -n -r "$rate" -c "$channels" "$@" "$out" synth "$seconds" sine 441 vol 0.5
}

# ---- WAV: sample formats, channel counts, extensible header, chunk order ----
sine 44100 1 0.05 wav/u8-mono-11025.wav -b 8 -e unsigned-integer -r 11025
sine 44100 2 0.05 wav/s16-stereo-44100.wav -b 16
sine 44100 1 0.05 wav/s24-mono-48000.wav -b 24 -r 48000
sine 44100 2 0.05 wav/f32-stereo-22050.wav -b 32 -e floating-point -r 22050
sine 44100 6 0.02 wav/s16-6ch-extensible-96000.wav -b 16 -r 96000
sine 8000 1 0.05 wav/s16-mono-8000.wav -b 16
# A LIST chunk before "fmt ", and an odd-sized chunk (padded) between it and the data.
python3 - wav/s16-stereo-44100.wav wav/s16-odd-chunk-order.wav <<'PY'
import struct, sys
raw = open(sys.argv[1], 'rb').read()
chunks, pos = [], 12
while pos + 8 <= len(raw):
    cid, size = raw[pos:pos + 4], struct.unpack('<I', raw[pos + 4:pos + 8])[0]
    chunks.append((cid, raw[pos + 8:pos + 8 + size]))
    pos += 8 + size + (size & 1)
fmt = [c for c in chunks if c[0] == b'fmt '][0]
data = [c for c in chunks if c[0] == b'data'][0]
def chunk(cid, body):
    return cid + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')
body = chunk(b'LIST', b'INFOISFT\x05\0\0\0sox!\0\0') + chunk(b'fmt ', fmt[1]) + \
       chunk(b'junk', b'odd') + chunk(b'data', data[1])
open(sys.argv[2], 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)
PY

# ---- Ogg Vorbis: rates, channel counts, chained streams ----------------------
for format in "8000 1" "96000 2" "44100 6"; do
  set -- $format
  sine "$1" "$2" 0.1 "$tmp/in.wav" -b 16
  oggenc -Q --serial 1 -o "ogg/sine-$2ch-$1.ogg" "$tmp/in.wav"
done
# Two logical streams one after another, differing in rate and channels.
sine 22050 1 0.1 "$tmp/a.wav" -b 16
sine 48000 2 0.1 "$tmp/b.wav" -b 16
oggenc -Q --serial 2 -o "$tmp/a.ogg" "$tmp/a.wav"
oggenc -Q --serial 3 -o "$tmp/b.ogg" "$tmp/b.wav"
cat "$tmp/a.ogg" "$tmp/b.ogg" > ogg/chained-mono-22050-stereo-48000.ogg

# ---- PNG: paletted, grey, 16-bit, interlaced, without alpha -------------------
"$convert" -define png:exclude-chunk=date,time -size 4x4 xc:'#3366cc' -define png:color-type=3 png8:png/paletted.png
"$convert" -define png:exclude-chunk=date,time -size 4x4 xc:'#808080' -colorspace Gray -define png:color-type=0 png/grey.png
"$convert" -define png:exclude-chunk=date,time -size 4x4 xc:'#808080' -colorspace Gray -alpha on -define png:color-type=4 png/grey-alpha.png
"$convert" -define png:exclude-chunk=date,time -size 4x4 xc:'#3366cc' -depth 16 -alpha on png64:png/rgba-16bit.png
"$convert" -define png:exclude-chunk=date,time -size 4x4 xc:'#3366cc' -interlace PNG png24:png/interlaced.png
"$convert" -define png:exclude-chunk=date,time -size 4x4 xc:'#3366cc' png24:png/rgb-no-alpha.png
