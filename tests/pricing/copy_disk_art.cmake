# Copies the pricing program's data files (resource file, picture library,
# fonts, the launcher stand-in) from the demo disk folder DEMO into OUT.
file(GLOB _art ${DEMO}/quovantd.res ${DEMO}/quovantd.glb ${DEMO}/*.SET ${DEMO}/vako.exe)
file(MAKE_DIRECTORY ${OUT})
if(_art)
  file(COPY ${_art} DESTINATION ${OUT})
endif()
