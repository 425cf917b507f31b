# The texture worker's script (web/vorlane-textures.js.in) with the texture maker program's SHA-256, which keys the
# textures a visit keeps. Run with -DMAKER=the .wasm -DTEMPLATE=the .in -DOUTPUT=the script.
file(SHA256 ${MAKER} TEXTURE_MAKER_DIGEST)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
