import sys, time, os, uno
from com.sun.star.beans import PropertyValue
def pv(n, v):
    p = PropertyValue(); p.Name = n; p.Value = v; return p
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
for i in range(60):
    try:
        ctx = resolver.resolve("uno:pipe,name=nimbora_mf;urp;StarOffice.ComponentContext"); break
    except Exception:
        time.sleep(0.5)
gp = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
for src, dst in zip(sys.argv[1::2], sys.argv[2::2]):
    g = gp.queryGraphic((pv("URL", uno.systemPathToFileUrl(os.path.abspath(src))),))
    s = g.Size100thMM; px = g.SizePixel
    print(src, "100thmm", s.Width, s.Height, "px", px.Width, px.Height)
    gp.storeGraphic(g, (pv("URL", uno.systemPathToFileUrl(os.path.abspath(dst))), pv("MimeType", "image/png")))
