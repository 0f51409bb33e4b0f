# The page's own files, stamped with the build's version (stamp.cmake):
# the page, the scripts it loads, the service worker and the manifest. The
# layout script goes inside the page.
set(page_scripts page.js status.js)
set(page_files index.html ${page_scripts} sw.js manifest.webmanifest)
