inherited frmTstRp1: TfrmTstRp1
  Width = 560
  Height = 400
  Caption = '测试报表'
  OnHide = FormHide
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object lbl01: TLabel
        Left = 12
        Top = 13
        Width = 78
        Height = 16
        Caption = '选择工厂'
        FocusControl = ed01
      end
      object ed01: TEdit
        Left = 92
        Top = 10
        Width = 85
        Height = 21
        Hint = '[F2]工厂信息查询'
        TabOrder = 0
        OnExit = ed01Exit
      end
      object F2Button1: TF2Button
        Left = 179
        Top = 10
        Width = 21
        Height = 21
        Hint = '工厂信息查询'
        GlyphIndex = 63
        F2Control = ed01
      end
      object sp02: TSelectPanel
        Left = 12
        Top = 40
        Width = 360
        Height = 120
        Caption = '选择仓库'
        Style = sp_Discrete
        GlyphIndex = 63
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '多选-删除一笔信息'
          '多选-删除己选信息')
        TabOrder = 1
      end
      object lbl03: TLabel
        Left = 12
        Top = 175
        Width = 78
        Height = 16
        Caption = '截止日期'
        FocusControl = med03
      end
      object med03: TMaskEdit
        Left = 92
        Top = 172
        Width = 85
        Height = 21
        Hint = '[F2]日期快手'
        TabOrder = 2
      end
      object F2Button3: TF2Button
        Left = 179
        Top = 172
        Width = 21
        Height = 21
        Hint = '日期快手'
        GlyphIndex = 9
        F2Control = med03
      end
      object lblTitle: TLabel
        Left = 12
        Top = 205
        Width = 78
        Height = 16
        Caption = '报表标题'
        FocusControl = edTitle
      end
      object edTitle: TEdit
        Left = 92
        Top = 202
        Width = 200
        Height = 21
        TabOrder = 3
      end
      object lblText: TLabel
        Left = 12
        Top = 235
        Width = 78
        Height = 16
        Caption = '备注'
        FocusControl = edText
      end
      object edText: TEdit
        Left = 92
        Top = 232
        Width = 280
        Height = 21
        TabOrder = 4
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      Left = 383
    end
    inherited btnCancel: TButton
      Left = 467
    end
  end
end
