-- pandoc filter for the printed manual.

-- A table cell escapes a pipe inside code as \| (GitHub's table syntax); the backslash is not
-- part of the code.
function Code (code)
    code.text = code.text:gsub("\\|", "|")
    return code
end

-- A number and its unit stay on one line ("88.2 kHz", "5 ms", "75 %"): the space between them
-- becomes a no-break space.
local units = { Hz = true, kHz = true, dB = true, ms = true, s = true, ["%"] = true, samples = true, MiB = true }

function Inlines (inlines)
    for i = 1, #inlines - 2 do
        local number, space, unit = inlines[i], inlines[i + 1], inlines[i + 2]
        if number.t == "Str" and number.text:match("%d$") and space.t == "Space" and unit.t == "Str"
            and units[unit.text:gsub("[%p]+$", "")] then
            inlines[i + 1] = pandoc.Str("\u{a0}")
        end
    end
    return inlines
end

-- Pictures made at build time (metadata "build-images": their paths joined by "|") are shown in
-- place of the images of the same file name that the manual names.
function Pandoc (doc)
    local images = doc.meta["build-images"]
    if not images then
        return nil
    end
    local byName = {}
    for path in pandoc.utils.stringify(images):gmatch("[^|]+") do
        byName[path:match("[^/]+$")] = path
    end
    local blocks = pandoc.walk_block(pandoc.Div(doc.blocks), {
        Image = function (image)
            local path = byName[image.src:match("[^/]+$")]
            if path then
                image.src = path
            end
            return image
        end
    })
    return pandoc.Pandoc(blocks.content, doc.meta)
end
